#pragma once
// The direct-debit window `Incasso`: the club's creditor id, mandate
// reference, mandate and collection dates and whether the settlements print
// them. "Klaar / OK" stores the boxes and restarts the program; "Annuleren",
// and Escape or the close box after their question, put the settings back as
// they were.

#include "core/windows/qorwindow.h"
#include "members/incasso.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qor::members {

class Incasso : public QorDialog {
    Q_OBJECT
public:
    explicit Incasso(QWidget *parent = nullptr);

    // True when the window closed by "Annuleren" (nothing stored).
    bool geannuleerd() const { return m_geannuleerd; }
    // What the window wrote on closing reached the settings file.
    bool opgeslagen() const { return m_opgeslagen; }
    void done(int r) override;
    // Escape and the close box: typed work is dropped only after the question.
    void reject() override;

protected:
    // Enter on the tick goes on to "Klaar / OK".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A date box left with a text that is no date: the message, and the box
    // shows its last accepted date again. True when the text was accepted.
    bool datumControleren(QLineEdit *box, QString &laatste, const QString &naam);
    // Stores what the boxes show (a date that is no date refused first) and
    // makes it the program-wide values; false (and said) when not stored.
    bool formulierBewaren();

    Incassogegevens m_bij_openen;   // the settings file as it was
    QString m_machtiging;           // the last accepted texts of the date boxes
    QString m_incasso;
    QLineEdit *m_text1, *m_text2, *m_text3, *m_text4;
    QCheckBox *m_check1;
    QPushButton *m_klaar;
    bool m_geannuleerd = false;
    bool m_gesloten = false;
    bool m_vraagt = false;   // the question before dropping is showing
    bool m_datumGeschreven = false;   // the collection date was written once confirmed
    bool m_formulierGeschreven = false;   // a value confirmed with Enter stored the whole form
    bool m_opgeslagen = true;
};

// Menu command "Incasso gegevens invoeren/wijzigen": the window, then the
// restart unless it was cancelled.
void openIncasso(QWidget *parent);

} // namespace qor::members
