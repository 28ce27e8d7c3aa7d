#pragma once
// A progress bar that prints its percentage over a flat fill.
#include <QProgressBar>

class CMyProgressCtrl : public QProgressBar
{
    Q_OBJECT
public:
    explicit CMyProgressCtrl(QWidget* parent = nullptr);
    // Percent of the range done, counted from the lower bound, truncated; 0 for an empty range.
    int Percent() const;
    QString PercentText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
