#include "params/kovalin/WidgetSelectList.h"
#include "params/kovalin/SysParam.h"

#include <QComboBox>

namespace kovalin {

void FillComboFromSelectList(const CSysParam& sys, QComboBox* combo, const QString& code)
{
    if (!combo)
        return;
    combo->clear();
    CDBPARAMETER p;
    if (sys.GetParam(code, p)) {
        for (const CSelectVal& sel : p.m_arrSelects)
            combo->addItem(sel.m_strText, QVariant(sel.m_nValue));
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void FillComboFromSelectList(QComboBox* combo, const QString& code)
{
    FillComboFromSelectList(GetSysParam(), combo, code);
}

} // namespace kovalin
