#pragma once
// Paints a FlowDiagram: the gradient background with its border, every box with its shadow,
// outline and label, every connector with its arrowhead. A left press is reported with its
// position in the control's coordinates (the pages place the control at their origin, so these
// are the page's) and then goes on as usual.
#include "shell/controls/FlowDiagram.h"

#include <QWidget>

class CFlowDiagramCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CFlowDiagramCtrl(QWidget* parent = nullptr);

    FlowDiagram& Diagram() { return m_diagram; }
    const FlowDiagram& Diagram() const { return m_diagram; }
    // The pixels per inch of the screen the control is on (x, y).
    QPoint ScreenDpi() const;

signals:
    void pressed(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FlowDiagram m_diagram;
};
