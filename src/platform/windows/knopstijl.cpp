/*
 * Draws push button captions that are too wide for one line and leaves the rest to QProxyStyle. A
 * caption that fits, is empty or stands beside an icon goes straight to the base style. A longer
 * one is wrapped, or set smaller on one line when the wrapped text overflows.
 */
#include "platform/windows/knopstijl.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace qor {

namespace {

constexpr int kVlaggen = Qt::AlignCenter | Qt::TextShowMnemonic;
constexpr qreal kKleinstePunten = 6.0;

} // namespace

Knopstijl::Knopstijl() = default;

void Knopstijl::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    const auto *knop = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButtonLabel || !knop || knop->text.isEmpty() || !knop->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Two thirds of the style's button margin stay free on either side: a margin of 6 gives 4, so
    // a button 80 wide leaves 72 for text.
    const int rand = 2 * proxy()->pixelMetric(PM_ButtonMargin, option, widget) / 3;
    const QRect vlak = knop->rect.adjusted(rand, 0, -rand, 0);
    const QFontMetrics fm = painter->fontMetrics();
    if (fm.horizontalAdvance(knop->text) <= vlak.width()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Too long for one line: the button's own text with Qt's word wrap.
    QStyleOptionButton leeg(*knop);
    leeg.text.clear();
    QProxyStyle::drawControl(element, &leeg, painter, widget);
    const QRect over = fm.boundingRect(vlak, kVlaggen | Qt::TextWordWrap, knop->text);
    painter->save();
    int vlaggen = kVlaggen | Qt::TextWordWrap;
    if (over.height() > knop->rect.height() || over.width() > vlak.width()) {
        QFont kleiner = painter->font();
        qreal punten = kleiner.pointSizeF();
        // Half points come off until the caption fits or 6 points is reached, where it may still
        // be too wide. A font sized in pixels reports -1 points and keeps its size.
        while (punten > kKleinstePunten && QFontMetrics(kleiner).horizontalAdvance(knop->text) > vlak.width()) {
            punten -= 0.5;
            kleiner.setPointSizeF(punten);
        }
        painter->setFont(kleiner);
        vlaggen = kVlaggen;
    }
    proxy()->drawItemText(painter, vlak, vlaggen, knop->palette, knop->state & State_Enabled, knop->text,
                          QPalette::ButtonText);
    painter->restore();
}

} // namespace qor
