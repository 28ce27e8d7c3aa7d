#pragma once
// Fields of a comma-separated text, counted from 0 and trimmed.
#include <QString>

class CCommaSubStr
{
public:
    CCommaSubStr() = default;
    virtual ~CCommaSubStr() = default;

    void SetString(const QString& text) { m_strText = text; }
    // Field n: from after the n-th comma to before the next one (or the end), trimmed; empty when
    // the text has fewer than n commas.
    QString GetSubString(int n) const;

private:
    QString m_strText;
};
