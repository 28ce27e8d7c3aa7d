#include "shell/controls/SortStringArray.h"

void CSortStringArray::Sort()
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < size(); ++i) {
            if (QString::compare((*this)[i], (*this)[i + 1], Qt::CaseInsensitive) > 0) {
                swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
}
