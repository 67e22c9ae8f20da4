#include "core/windows/windowscaling.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace qor {

std::optional<QSize> designSize(const QString &window)
{
    for (const DesignSize &d : kDesignSizes)
        if (window == QLatin1String(d.window))
            return QSize(d.width, d.height);
    return std::nullopt;
}

void keepFontSize(QWidget *control)
{
    control->setProperty("tag", QString::fromLatin1(kExFont));
}

namespace {

bool keepsFont(const QWidget *w)
{
    return w->property("tag").toString() == QLatin1String(kExFont);
}

// Widgets whose children are controls of the window in their own right.
bool isContainer(const QWidget *w)
{
    const QMetaObject *meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
           || qobject_cast<const QGroupBox *>(w);
}

// The layout or one of the layouts nested in it places `w`.
bool inLayout(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (const QLayout *nested = item->layout(); nested && inLayout(nested, w))
            return true;
    }
    return false;
}

// A widget the window does not place itself.
bool placedByOthers(const QWidget *w)
{
    if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget *parent = w->parentWidget();
    return parent && parent->layout() && inLayout(parent->layout(), w);
}

} // namespace

LayoutScaler::LayoutScaler(QWidget *client, QSize designTwips)
    : QObject(client), m_client(client), m_design(designTwips)
{
    client->installEventFilter(this);
    if (client->window() != client)
        client->window()->installEventFilter(this);
}

void LayoutScaler::collect(QWidget *parent)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        // The pages of tab and stacked widgets are placed by them; their
        // contents are the window's.
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            if (!placedByOthers(w))
                m_controls.push_back({w, Kind::Control, 0, 0, 0, 0, 0});
            for (int i = 0; i < tabs->count(); ++i)
                collect(tabs->widget(i));
            continue;
        }
        if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
            if (!placedByOthers(w))
                m_controls.push_back({w, Kind::Control, 0, 0, 0, 0, 0});
            for (int i = 0; i < stack->count(); ++i)
                collect(stack->widget(i));
            continue;
        }
        if (placedByOthers(w))
            continue;
        Kind kind = Kind::Control;
        if (qobject_cast<QComboBox *>(w)) {
            kind = Kind::ComboBox;
        } else if (auto *frame = qobject_cast<QFrame *>(w)) {
            if (frame->frameShape() == QFrame::HLine)
                kind = Kind::HorizontalLine;
            else if (frame->frameShape() == QFrame::VLine)
                kind = Kind::VerticalLine;
        }
        m_controls.push_back({w, kind, 0, 0, 0, 0, 0});
        if (isContainer(w))
            collect(w);
    }
}

void LayoutScaler::posities_bewaren()
{
    m_controls.clear();
    collect(m_client);
    for (Control &c : m_controls) {
        const QRect g = c.widget->geometry();
        c.left = float(g.x());
        c.top = float(g.y());
        c.width = float(g.width());
        c.height = float(g.height());
        const bool line = c.kind == Kind::HorizontalLine || c.kind == Kind::VerticalLine;
        const qreal points = c.widget->font().pointSizeF();
        c.fontSize = !line && points > 0 ? float(points) : 0.0f;
    }
    m_saved = true;
}

void LayoutScaler::controls_schalen()
{
    if (!m_saved || m_client->window()->isMinimized() || m_design.isEmpty())
        return;
    const float fx = float(m_client->width() * kTwipsPerPixel / m_design.width());
    const float fy = float(m_client->height() * kTwipsPerPixel / m_design.height());
    // A text grows with the smaller factor: on a screen as wide as the
    // design's proportions or wider that is the vertical one; on a narrower
    // screen (4:3, 5:4) a text grown with the height would no longer fit
    // its control's width.
    const float ff = std::min(fx, fy);
    // Both edges of a control are scaled and rounded, and its size is what
    // lies between them: two controls that touch in the design touch at
    // every size, where rounding each size on its own would let them overlap
    // by a pixel.
    const auto span = [](float factor, float from, float length) {
        const int a = qRound(factor * from);
        return std::pair{a, qRound(factor * (from + length)) - a};
    };
    for (const Control &c : m_controls) {
        QWidget *w = c.widget;
        if (!w)
            continue;  // gone since the layout was saved
        switch (c.kind) {
        case Kind::HorizontalLine: {
            // A line scales its length along its axis; its thickness is the
            // frame's drawing, and its middle follows the other axis.
            const float middle = fy * (c.top + c.height / 2);
            const auto [x, width] = span(fx, c.left, c.width);
            w->setGeometry(x, qRound(middle - c.height / 2), width, qRound(c.height));
            continue;
        }
        case Kind::VerticalLine: {
            const float middle = fx * (c.left + c.width / 2);
            const auto [y, height] = span(fy, c.top, c.height);
            w->setGeometry(qRound(middle - c.width / 2), y, qRound(c.width), height);
            continue;
        }
        case Kind::ComboBox: {
            const auto [x, width] = span(fx, c.left, c.width);
            w->setGeometry(x, qRound(fy * c.top), width, w->height());
            break;
        }
        case Kind::Control: {
            const auto [x, width] = span(fx, c.left, c.width);
            const auto [y, height] = span(fy, c.top, c.height);
            w->setGeometry(x, y, width, height);
            break;
        }
        }
        if (c.fontSize > 0) {
            // A control that keeps its size gets it set again, or it would
            // follow a scaled container.
            const float size = keepsFont(w) ? c.fontSize : ff * c.fontSize;
            if (size > 0) {
                QFont font = w->font();
                font.setPointSizeF(size);
                w->setFont(font);
            }
        }
    }
}

bool LayoutScaler::eventFilter(QObject *watched, QEvent *event)
{
    if (m_saved) {
        if (watched == m_client && event->type() == QEvent::Resize)
            controls_schalen();
        else if (watched == m_client->window() && event->type() == QEvent::WindowStateChange)
            controls_schalen();  // restored from minimised: to the restored size
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qor
