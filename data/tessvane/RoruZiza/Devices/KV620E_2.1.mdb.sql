-- Tessvane's parameter database of the KV620E drive, firmware 2.1: Kovalin's shared parameter source with the KV620E differences.
BEGIN;
.read ../../../RoruZiza/Devices/Common.sql.inc
DELETE FROM parameter WHERE NUM IN ('P0118', 'P0420', 'P0421', 'P0A01', 'P0A02', 'P0A03', 'P0D00', 'P0D01',
    'P0D02', 'P0D03');
DELETE FROM parameter WHERE NUM = 'P0A10' AND Name <> 'EtherCAT站别名';
UPDATE parameter SET CurValue = 14001, DefaultValue = 14001 WHERE NUM = 'P0100';
COMMIT;
