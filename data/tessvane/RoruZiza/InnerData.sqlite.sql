-- The fault dictionary of the serial edition: both editions read the same faults.
.read ../../RoruZiza/InnerData.sqlite.sql
