# The copy rule of the data folder copies files into existing folders only; this one is new.
file(MAKE_DIRECTORY ${KV_DATA_OUT}/firmware)
