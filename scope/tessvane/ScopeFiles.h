#pragma once
// The scope's small settings files below the program folder: the saved bit masks of the bit-word
// channels ("RoruZiza/channelBit.dat") and the monitored words ("config/ChBit.txt", "ChBit_T.txt",
// "ChBit_E.txt" by language). Outside files: every word is bounded, a malformed entry is skipped.
#include "scope/tessvane/ScopeState.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tessvane {

// "ID\tbitset\r\n", then "%d\t%s\r\n" per entry with the mask as 16 '0'/'1', bit 15 first.
QByteArray ComposeChannelBitMasks(const std::vector<BitSetCh>& masks);
// White-space separated words in pairs after the two header words: the id (its leading decimal
// number, 0 when none) and the mask (its first 16 characters, the last of them bit 0). A pair
// whose mask holds another character than '0' and '1', or either of whose words is over 99
// characters, is skipped.
std::vector<BitSetCh> ParseChannelBitMasks(const QByteArray& bytes);
// False, `masks` unchanged, when the file cannot be read.
bool LoadChannelBitMasks(const QString& path, std::vector<BitSetCh>& masks);
// Through "<path>.tmp" and a rename; false (and *error) when that failed.
bool SaveChannelBitMasks(const QString& path, const std::vector<BitSetCh>& masks, QString* error = nullptr);
// Replaces the mask of the first entry with that id, else appends {id, mask}.
void SetSavedBitMask(std::vector<BitSetCh>& masks, int mask, int id);

// The monitored-word file of a language id (2052, 1028, 1033) below the program folder; empty for
// any other id.
QString MonitoredWordFile(int languageId);
// After the title line, one word per line of 19 white-space separated fields whose flag is 0: id,
// name, the names of bits 0..15. Lines with fewer fields, over-long fields (11 characters for the
// flag and the id, 99 for the others) or an id outside 3..127 are skipped. GBK text.
std::vector<CHBit> ParseMonitoredWords(const QByteArray& bytes);
// False, `words` unchanged, when the file cannot be read.
bool LoadMonitoredWords(const QString& path, std::vector<CHBit>& words);

} // namespace tessvane
