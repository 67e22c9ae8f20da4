#pragma once
// The two read-only windows of the races already taken in: `kampioen_geteld`
// shows (and prints) the championships' counted-races log of the
// organisation, `Prestaties_geteld` the performances' log.

#include "core/windows/qorwindow.h"

class QPlainTextEdit;

namespace qor {

class KampioenGeteld : public QorDialog {
    Q_OBJECT
public:
    explicit KampioenGeteld(const QString &org, QWidget *parent = nullptr);
    QPlainTextEdit *tekst() const { return m_tekst; }

    void Command1_Click();   // "Klaar /OK"
    void Command2_Click();   // "Historie printen"

private:
    QString m_org;
    QPlainTextEdit *m_tekst = nullptr;
};

class PrestatiesGeteld : public QorDialog {
    Q_OBJECT
public:
    explicit PrestatiesGeteld(const QString &org, QWidget *parent = nullptr);
    QPlainTextEdit *tekst() const { return m_tekst; }

private:
    QPlainTextEdit *m_tekst = nullptr;
};

} // namespace qor
