#pragma once
// "Display totaalstaat / recapstaat" (`displaytotstaat`): during basketing,
// the total statement per participant of the organisation chosen in the
// basketing window, by basketing location, as a list with a check box per
// line. It prints the list as the recap statement and deletes the pool
// sheets of the participants ticked.

#include "core/windows/qorwindow.h"

class QListWidget;
class QListWidgetItem;
class QProgressBar;

namespace qor {

class Displaytotstaat : public QorDialog {
    Q_OBJECT
public:
    // `organisatietekst`: the text of the basketing window's organisation
    // list; `voortgang`: its progress bar, which the building of the list uses.
    Displaytotstaat(const QString &organisatietekst, QProgressBar *voortgang, QWidget *parent = nullptr);
    ~Displaytotstaat() override;

    // "Recapstaat printen".
    void printen();
    // "Geselecteerde poulelijst(en) verwijderen" (also a double click).
    void verwijderen();

    QListWidget *lijst() const { return m_display; }

protected:
    void done(int r) override;

private:
    void opbouwen();

    QString m_organisatietekst, m_code;
    QProgressBar *m_voortgang = nullptr;
    QProgressBar *m_eigen = nullptr;
    QListWidget *m_display = nullptr;
};

// Shows the window modally.
void toonTotaalstaat(QWidget *parent, const QString &organisatietekst, QProgressBar *voortgang);

} // namespace qor
