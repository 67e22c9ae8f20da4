#include "platform/windows/uitkomstregel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace qor {

namespace {

constexpr int kStaatMs = 30000;
constexpr int kAfstand = 12;   // from the window's edge
constexpr int kStap = 8;       // the grid a free place is looked for on

bool isNota(const QWidget *w)
{
    return w->objectName() == QLatin1String("qorUitkomst");
}

// What a click may be meant for: every visible control of the windows on
// screen, in screen coordinates. A table counts whole (its cells are no
// widgets); a control made of parts counts by its parts.
bool inTabel(const QWidget *w, const QWidget *venster)
{
    for (const QWidget *p = w->parentWidget(); p && p != venster; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

struct Bezet {
    QRect vlak;
    bool tabel = false;
};

QList<Bezet> bezetteVlakken()
{
    QList<Bezet> vlakken;
    const auto voegToe = [&vlakken](const QWidget *w, bool tabel) {
        vlakken.append({QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), tabel});
    };
    for (QWidget *venster : QApplication::topLevelWidgets()) {
        if (!venster->isVisible() || isNota(venster) || (venster->windowFlags() & Qt::ToolTip) == Qt::ToolTip)
            continue;
        for (QWidget *w : venster->findChildren<QWidget *>()) {
            if (w->isWindow() || !w->isVisibleTo(venster))
                continue;
            if (qobject_cast<QAbstractScrollArea *>(w)) {
                voegToe(w, true);
                continue;
            }
            if (inTabel(w, venster))
                continue;   // a table's own parts: the table counts whole
            bool blad = true;
            for (QObject *o : w->children())
                if (auto *kind = qobject_cast<QWidget *>(o); kind && !kind->isWindow() && kind->isVisibleTo(venster)) {
                    blad = false;
                    break;
                }
            if (blad)
                voegToe(w, false);
        }
    }
    return vlakken;
}

bool vrij(const QRect &plek, const QRect &scherm, const QList<Bezet> &bezet, bool overTabellen)
{
    if (!scherm.contains(plek))
        return false;
    return std::none_of(bezet.cbegin(), bezet.cend(), [&](const Bezet &b) {
        return (!overTabellen || !b.tabel) && b.vlak.intersects(plek);
    });
}

// A place for a note of `maat` where no control of a window on screen is,
// so that it never hides what a secretary is about to click: first just
// below or above the window, then inside it nearest its foot, then anywhere
// on the screen. With `overTabellen` a table may lie under it.
std::optional<QPoint> vrijePlaats(const QRect &venster, const QRect &scherm, const QSize &maat,
                                  const QList<Bezet> &bezet, bool overTabellen)
{
    const int midden = venster.center().x() - maat.width() / 2;
    if (!overTabellen) {
        const QRect onder(QPoint(midden, venster.bottom() + kAfstand), maat);
        const QRect boven(QPoint(midden, venster.top() - kAfstand - maat.height()), maat);
        for (const QRect &plek : {onder, boven})
            if (vrij(plek, scherm, bezet, false))
                return plek.topLeft();
    }

    // From the foot up, from the middle outwards: the nearest free place.
    const auto zoeken = [&](const QRect &gebied) -> std::optional<QPoint> {
        for (int y = gebied.bottom() - kAfstand - maat.height(); y >= gebied.top(); y -= kStap)
            for (int dx = 0; dx <= gebied.width(); dx += kStap)
                for (const int x : {midden - dx, midden + dx}) {
                    const QRect plek(QPoint(x, y), maat);
                    if (gebied.contains(plek) && vrij(plek, scherm, bezet, overTabellen))
                        return plek.topLeft();
                }
        return std::nullopt;
    };
    if (const auto p = zoeken(venster.intersected(scherm)))
        return p;
    return zoeken(scherm);
}

class Uitkomstnota : public QLabel {
public:
    Uitkomstnota()
        : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                              | Qt::WindowTransparentForInput)
    {
        setObjectName(QStringLiteral("qorUitkomst"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        // A click on the note goes to what lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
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
        hide();   // its own place is no control's
        setText(tekst);
        const QScreen *scherm = venster && venster->screen() ? venster->screen() : QGuiApplication::primaryScreen();
        const QRect beschikbaar = scherm ? scherm->availableGeometry() : QRect(0, 0, 800, 600);
        QRect vlak = venster ? venster->frameGeometry() : QRect();
        if (!vlak.isValid())
            vlak = beschikbaar;
        const auto [maat, plek] = maatEnPlaats(vlak, beschikbaar);
        setGeometry(QRect(plek, maat));
        show();
        raise();
        m_klok.start(kStaatMs);
    }

private:
    // The note shows its whole text: on one line where the screen is wide
    // enough, else wrapped onto more lines (a top-level label's own size is
    // cut at two thirds of the screen, which lost the reason at the end of a
    // long line). A narrower, taller note is tried when the wide one finds no
    // place free of controls; never is the text cut.
    std::pair<QSize, QPoint> maatEnPlaats(const QRect &venster, const QRect &scherm)
    {
        // Sized from the text itself: the label's own hint leaves out the
        // indent a framed label sets its text in by, a few pixels short.
        const QFontMetrics fm = fontMetrics();
        const int inspringen = indent() >= 0 ? indent() : (frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
        const QMargins m = contentsMargins();
        const int randBreed = 2 * (margin() + frameWidth()) + inspringen + m.left() + m.right();
        const int randHoog = 2 * (margin() + frameWidth()) + m.top() + m.bottom();
        const int eenRegel = fm.horizontalAdvance(text()) + randBreed;
        const int ruimte = std::max(1, scherm.width() - 2 * kAfstand);
        QList<QSize> maten;
        for (int achtsten = 8; achtsten >= 2; --achtsten) {
            const int breed = std::min(eenRegel, ruimte * achtsten / 8);
            const QRect tekstvlak = fm.boundingRect(QRect(0, 0, breed - randBreed, 100000), Qt::TextWordWrap, text());
            if (!maten.isEmpty() && tekstvlak.width() > breed - randBreed)
                break;   // a word wider than the note: no narrower
            const QSize maat(breed, tekstvlak.height() + randHoog);
            if (maten.isEmpty() || maten.last() != maat)
                maten << maat;
        }
        const QList<Bezet> bezet = bezetteVlakken();
        for (const bool overTabellen : {false, true})
            for (const QSize &maat : maten)
                if (const auto p = vrijePlaats(venster, scherm, maat, bezet, overTabellen))
                    return {maat, *p};
        // No free place at all: at the foot of the window (the note lets
        // clicks through, so even then nothing under it is lost).
        const QSize maat = maten.first();
        const int midden = venster.center().x() - maat.width() / 2;
        return {maat, QPoint(midden, std::max(venster.top(), std::min(venster.bottom(), scherm.bottom()) - maat.height() - kAfstand))};
    }

    QTimer m_klok;
};

QPointer<Uitkomstnota> &deNota()
{
    static QPointer<Uitkomstnota> nota;
    return nota;
}

} // namespace

void uitkomstTonen(QWidget *venster, const QString &tekst)
{
    if (!qApp || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QPointer<Uitkomstnota> &nota = deNota();
    if (!nota) {
        nota = new Uitkomstnota;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, nota.data(), &QObject::deleteLater);
    }
    QWidget *bij = venster ? venster->window() : QApplication::activeWindow();
    nota->tonen(bij, tekst);
}

void uitkomstVerbergen()
{
    if (deNota())
        deNota()->hide();
}

} // namespace qor
