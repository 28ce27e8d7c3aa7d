-- Tessvane's parameter database of the KV620E drive, firmware 2.1: Kovalin's shared parameter source with the KV620E differences.
BEGIN;
.read ../../../RoruZiza/Devices/Common.sql.inc
DELETE FROM parameter WHERE NUM IN ('P0118', 'P0420', 'P0421', 'P0A01', 'P0A02', 'P0A03', 'P0D00', 'P0D01',
    'P0D02', 'P0D03');
DELETE FROM parameter WHERE NUM = 'P0A10' AND Name <> 'EtherCAT站别名';
UPDATE parameter SET CurValue = 14001, DefaultValue = 14001 WHERE NUM = 'P0100';
-- The EtherCAT drive's scope channels: 0 the empty slot "NULL", 1 and 2 the DI and DO words,
-- 3 to 127 left to the monitored words, the analog channels from 128.
DELETE FROM OSCChanel WHERE ChanelAddress BETWEEN 3 AND 127;
UPDATE OSCChanel SET ChanelName = 'NULL' WHERE ChanelAddress = 0;
INSERT INTO OSCChanel VALUES (128, '位置指令增量', 1, 0, -100000, 100000, 'unit');
INSERT INTO OSCChanel VALUES (129, '位置反馈增量', 1, 0, -100000, 100000, 'unit');
INSERT INTO OSCChanel VALUES (132, '位置指令速度(0.1rpm)', 1, 1, -60000, 60000, 'rpm');
INSERT INTO OSCChanel VALUES (136, '速度偏差(0.1rpm)', 1, 1, -60000, 60000, 'rpm');
INSERT INTO OSCChanel VALUES (137, '速度前馈(0.1rpm)', 1, 1, -60000, 60000, 'rpm');
INSERT INTO OSCChanel VALUES (187, '状态字6041', 0, 0, 0, 65535, '');
COMMIT;
