#pragma once
// What a command wrote, said once. Every document, list or file a command
// writes is named to the user in one line when the command ends: the file
// written (and whether it replaced an earlier print of the same document),
// or why nothing was written. A print outside a larger command says its line
// at once; a command that writes several documents (the results run, the
// member print desk) holds an Opdracht while it runs and says all its lines
// in one message at its end.
//
// Plain Qt Core: the results run and the other calculations record what they
// wrote here; the dialog service shows it (setMelder).

#include <QString>
#include <QStringList>

#include <functional>

namespace qor::uitkomst {

// A file `pad` was written with what `wat` names (empty: the file's name
// says it). `vervangen`: a file of that name stood there before and is
// replaced (an earlier print of the same document).
void geschreven(const QString &pad, bool vervangen = false);
// `wat` was not written: `reden` says why ("er waren geen gegevens"). `pad`,
// when given and present, is a file of that name from an earlier print that
// stands as it was.
void niets(const QString &wat, const QString &reden, const QString &pad = QString());
// A line of its own (what a command did not do, beside what it wrote).
void regel(const QString &tekst);
// The file `pad` said written did not reach its place after all: the line
// that said so is taken back while the command has not said it yet.
void intrekken(const QString &pad);

// The line of a file written, as geschreven() says it.
QString geschrevenRegel(const QString &pad, bool vervangen);

// One command that writes documents: while it lives, the lines are collected
// instead of said one by one. Commands nest: an inner one that is not closed
// with its own message hands its lines to the outer one.
class Opdracht {
public:
    Opdracht();
    // Lines not said yet are said now, in one message (or handed on).
    ~Opdracht();
    Opdracht(const Opdracht &) = delete;
    Opdracht &operator=(const Opdracht &) = delete;

    const QStringList &regels() const { return m_regels; }
    // The command's closing message with the lines under it; the lines count
    // as said (the caller shows the text).
    QString afsluiten(const QString &slot);

private:
    friend void toevoegen(const QString &);
    friend void intrekken(const QString &);
    QStringList m_regels;
    Opdracht *m_buiten = nullptr;
};

// How a line (or a run's lines) reaches the user; the dialog service sets
// it. Without one the lines go to the log only.
void setMelder(std::function<void(const QString &tekst)> melder);

} // namespace qor::uitkomst
