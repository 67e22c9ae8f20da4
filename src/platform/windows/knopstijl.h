#pragma once
// The program's look: Qt's own style, except that a button caption too long
// for its button is written over more lines, as the windows were designed
// with buttons that wrap their captions ("Gegevens duiven naar Zezaridov
// sturen ( klik hier )" on a button a third of that wide). Where the lines
// do not fit the button's height either, the caption is set smaller until it
// fits on one line.

#include <QProxyStyle>

namespace qor {

class Knopstijl : public QProxyStyle {
public:
    Knopstijl();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace qor
