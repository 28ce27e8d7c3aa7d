#pragma once
// A list of names that sorts itself ascending, ignoring case.
#include <QStringList>

class CSortStringArray : public QStringList
{
public:
    using QStringList::QStringList;
    // Bubble sort, case-insensitive, repeated until a pass swaps nothing.
    void Sort();
};
