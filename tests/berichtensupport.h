#pragma once
// The keyboard as a user has it. Real message boxes (and input boxes and
// file dialogs) answered as a user answers them: each box that shows
// gets the next answer in turn, typed into it (Enter, Escape, a letter) or
// clicked (a button by its text). Tests of the race-day windows use it where
// a message is on the path, so that the keys and the focus take the same
// course as on the desktop. Install the real dialogs first
// (setDialogService(nullptr)).

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <functional>

namespace qortest {

// Types `tekst` as a keyboard does: each key goes to the widget that has the
// focus when it is pressed (a cell opened by the first key takes the rest).
inline void typen(const QString &tekst)
{
    for (const QChar c : tekst)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

class Berichtentypist : public QObject {
public:
    struct Antwoord {
        int toets = 0;       // a key typed into the box (Qt::Key_Return, Qt::Key_Escape, Qt::Key_N ...)
        QString knop;        // else the button clicked, by its text without "&"
    };
    static Antwoord toets(int key) { return {key, {}}; }
    static Antwoord klik(const QString &knop) { return {0, knop}; }

    explicit Berichtentypist(QList<Antwoord> antwoorden = {}) : m_antwoorden(std::move(antwoorden))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { kijken(); });
        m_timer.start();
    }

    void erbij(Antwoord a) { m_antwoorden << a; }
    // The texts of the boxes seen, in order.
    QStringList teksten;
    // Called with each box as it shows, before it is answered (what else is
    // on screen at that moment can be looked at).
    std::function<void(QDialog *)> gezien;
    // The boxes that found no answer left (answered with Escape).
    int onverwacht = 0;
    int openstaand() const { return int(m_antwoorden.size()); }

private:
    void kijken()
    {
        QDialog *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box)
            box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!box || box == m_beantwoord || !box->isVisible())
            return;
        m_beantwoord = box;
        // A message too tall for the screen holds its lines in a second,
        // scrolling text.
        if (auto *m = qobject_cast<QMessageBox *>(box))
            teksten << m->text() + (m->informativeText().isEmpty() ? QString() : QStringLiteral("\n\n") + m->informativeText());
        else if (auto *i = qobject_cast<QInputDialog *>(box))
            teksten << i->labelText();
        else
            teksten << box->windowTitle();   // a file dialog: its title
        if (gezien)
            gezien(box);
        if (m_antwoorden.isEmpty()) {
            ++onverwacht;
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        const Antwoord a = m_antwoorden.takeFirst();
        if (a.toets != 0) {
            // Typed where the box has its focus (its default button), as a
            // keyboard does; what the button does not take goes to the box.
            QWidget *doel = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(doel, Qt::Key(a.toets));
            return;
        }
        for (QPushButton *b : box->findChildren<QPushButton *>())
            if (QString(b->text()).remove(QLatin1Char('&')) == a.knop) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ++onverwacht;
        QTest::keyClick(box, Qt::Key_Escape);
    }

    QList<Antwoord> m_antwoorden;
    QPointer<QDialog> m_beantwoord;
    QTimer m_timer;
};

// Escape as a keyboard types it: to the widget that has the focus.
inline void escape()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(20);
}

// Closing window `w` by `sluiten` (Escape, the close box) while it holds
// typed work: the question comes and Enter (its default, "Nee") keeps the
// window (`daarna` checks what it still holds); closing again and "Ja" close
// it.
inline void sluitenVraagtEerst(QWidget &w, const std::function<void()> &sluiten,
                               const std::function<void()> &daarna = {})
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    sluiten();
    QCOMPARE(typist.teksten.size(), 1);
    QVERIFY(typist.teksten.first().contains(QStringLiteral("niet opgeslagen")));
    QVERIFY(w.isVisible());
    if (daarna)
        daarna();
    typist.erbij(Berichtentypist::klik(QStringLiteral("Ja")));
    sluiten();
    QCOMPARE(typist.teksten.size(), 2);
    QCOMPARE(typist.onverwacht, 0);
    QVERIFY(!w.isVisible());
}

// Escape in window `w` while it holds typed work: as sluitenVraagtEerst.
inline void escapeVraagtEerst(QWidget &w, const std::function<void()> &daarna = {})
{
    sluitenVraagtEerst(w, [] { escape(); }, daarna);
}

// The close box of window `w` (the window manager's close) while it holds
// typed work: as sluitenVraagtEerst.
inline void sluitkruisVraagtEerst(QWidget &w, const std::function<void()> &daarna = {})
{
    sluitenVraagtEerst(w, [&w] { w.close(); QTest::qWait(20); }, daarna);
}

} // namespace qortest
