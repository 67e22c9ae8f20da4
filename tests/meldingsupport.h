#pragma once
// Real message boxes answered as a user answers them: the box that comes up
// next gets its keys (Enter presses the default button), and its text and
// title are kept for the test. The tests run with the real dialog service.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace qortest {

struct GezieneMelding {
    QString tekst;
    QString titel;
    bool gezien = false;
};

// Waits (from the event loop) for the next message box and clicks its
// button `knop` ("Nee"), or with an empty `knop` presses `toets` in it;
// `melding` gets what the box said. Answers one box.
inline std::shared_ptr<GezieneMelding> beantwoordMelding(QObject *context, Qt::Key toets = Qt::Key_Return,
                                                        const QString &knop = QString())
{
    auto melding = std::make_shared<GezieneMelding>();
    auto *wacht = new QTimer(context);
    wacht->setInterval(5);
    QObject::connect(wacht, &QTimer::timeout, wacht, [wacht, melding, toets, knop] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        wacht->stop();
        wacht->deleteLater();
        melding->tekst = box->text();
        // A message too tall for the screen holds its lines in a second,
        // scrolling text.
        if (!box->informativeText().isEmpty())
            melding->tekst += QStringLiteral("\n\n") + box->informativeText();
        melding->titel = box->windowTitle();
        melding->gezien = true;
        if (!knop.isEmpty()) {
            for (QAbstractButton *b : box->buttons()) {
                // A button's text carries the "&" of the letter that chooses it.
                if (QString(b->text()).remove(QLatin1Char('&')) == knop) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        }
        QTest::keyClick(box, toets);
    });
    wacht->start();
    return melding;
}

} // namespace qortest
