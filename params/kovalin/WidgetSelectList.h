#pragma once
// Filling a drop-down list with a parameter's choices.
#include <QString>

class QComboBox;

namespace kovalin {

class CSysParam;

// Empties the combo; adds each choice's text with its value as item data; selects the first.
// An unknown code leaves the combo empty.
void FillComboFromSelectList(QComboBox* combo, const QString& code);
void FillComboFromSelectList(const CSysParam& sys, QComboBox* combo, const QString& code);

} // namespace kovalin
