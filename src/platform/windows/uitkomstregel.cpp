#include "platform/windows/uitkomstregel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace qor {

namespace {

constexpr int kStaatMs = 30000;

class Uitkomstnota : public QLabel {
public:
    Uitkomstnota()
        : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("qorUitkomst"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setMargin(8);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        m_klok.setSingleShot(true);
        QObject::connect(&m_klok, &QTimer::timeout, this, &QWidget::hide);
    }

    void tonen(QWidget *venster, const QString &tekst)
    {
        setText(tekst);
        adjustSize();
        QRect vlak = venster ? venster->frameGeometry() : QRect();
        if (!vlak.isValid()) {
            const QScreen *scherm = QGuiApplication::primaryScreen();
            vlak = scherm ? scherm->availableGeometry() : QRect(0, 0, 800, 600);
        }
        // Centred at the foot of the window, inside it.
        move(vlak.center().x() - width() / 2, std::max(vlak.top(), vlak.bottom() - height() - 12));
        show();
        raise();
        m_klok.start(kStaatMs);
    }

protected:
    void mousePressEvent(QMouseEvent *) override { hide(); }

private:
    QTimer m_klok;
};

} // namespace

void uitkomstTonen(QWidget *venster, const QString &tekst)
{
    if (!qApp || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    static QPointer<Uitkomstnota> nota;
    if (!nota) {
        nota = new Uitkomstnota;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, nota.data(), &QObject::deleteLater);
    }
    QWidget *bij = venster ? venster->window() : QApplication::activeWindow();
    nota->tonen(bij, tekst);
}

} // namespace qor
