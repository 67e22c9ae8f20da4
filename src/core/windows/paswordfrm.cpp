/*
 * Builds one password dialog that serves two modes, and the two functions that run it. In mode 0
 * the dialog only collects the typed text; paswoord_controleren judges it after the window has
 * closed. In the changing mode klaar does all the work itself: it checks the old password,
 * compares the two new ones and stores the result before the window closes. Both modes share the
 * same controls, and the constructor hides those that mode 0 does not need.
 */
#include "core/windows/paswordfrm.h"

#include "core/globals.h"
#include "core/password.h"
#include "core/settings.h"
#include "platform/windows/dialogs.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qor {

paswordfrm::paswordfrm(int paswoordmodus, QWidget *parent)
    : QorDialog(QStringLiteral("paswordfrm"), parent)
    , m_modus(paswoordmodus)
{
    setWindowTitle(QStringLiteral("Paswoord invoeren / wijzigen"));
    resize(323, 210);

    // The label and box pointers are passed by reference, so each call fills in the members that
    // klaar reads later.
    auto makeRow = [this](const QString &name, const QString &caption, int y, QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Label") + name);
        label->setGeometry(10, y, 200, 22);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text") + name);
        edit->setEchoMode(QLineEdit::Password);
        edit->setGeometry(210, y, 100, 22);
    };
    // The old password is asked for, never shown.
    makeRow(QStringLiteral("1"), QStringLiteral("Oud paswoord is : "), 20, m_label1, m_text1);
    makeRow(QStringLiteral("2"), QStringLiteral("Voer het paswoord in:  "), 60, m_label2, m_text2);
    makeRow(QStringLiteral("3"), QStringLiteral("Voer het nieuwe  paswoord nogmaals in: "), 100, m_label3, m_text3);
    // The longest caption takes two lines beside its box.
    m_label3->setWordWrap(true);
    // The taller label stays centred on its box: 93 + 36 / 2 and 100 + 22 / 2 both give 111.
    m_label3->setGeometry(10, 93, 200, 36);

    m_command1 = new QPushButton(QStringLiteral("Klaar / OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(10, 160, 140, 32);
    m_command1->setDefault(true);
    m_command2 = new QPushButton(QStringLiteral("Annuleren"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(170, 160, 140, 32);

    posities_bewaren();

    // Only the second row stays visible, so klaar must not depend on the other two boxes in this
    // mode.
    if (m_modus == 0) {
        m_label1->hide();
        m_text1->hide();
        m_label3->hide();
        m_text3->hide();
    }

    connect(m_command1, &QPushButton::clicked, this, &paswordfrm::klaar);
    connect(m_command2, &QPushButton::clicked, this, &QDialog::reject);
}

void paswordfrm::klaar()
{
    // Only entering mode refuses blank text here. The trim serves this test alone: the text is
    // kept below with its spaces.
    if (m_text2->text().trimmed().isEmpty() && m_modus == 0) {
        m_text2->setFocus();
        return;
    }
    if (m_modus == 0) {
        m_ingevoerd = m_text2->text();
        accept();
        return;
    }
    // Without a password of the user's own, the old password may be left empty.
    const bool oudGoed = paswoordingesteld() ? paswoordklopt(m_text1->text(), globals().programmapaswoord)
                                             : (m_text1->text().isEmpty() || isstandaardpaswoord(m_text1->text()));
    if (!oudGoed) {
        msgbox(QStringLiteral("Het oude paswoord is niet juist!"), MsgIcon::Critical, QStringLiteral("Paswoord invoeren"));
        return;
    }
    // Compared exactly, so a difference in case or spaces counts. Nothing has been stored yet, and
    // the user can correct the boxes in the open window.
    if (m_text2->text() != m_text3->text()) {
        msgbox(QStringLiteral("Het nieuwe paswoord is niet gelijk aan het kontrole paswoord!"), MsgIcon::Critical,
               QStringLiteral("Paswoord invoeren"));
        return;
    }
    if (!paswoordwijzigen(m_text2->text())) {
        // The window stays open: the old password still holds.
        msgbox(QStringLiteral("Het nieuwe paswoord is niet opgeslagen; het oude paswoord blijft geldig.\n") + inipad(),
               MsgIcon::Critical, QStringLiteral("Paswoord invoeren"));
        return;
    }
    accept();
}

bool paswoord_controleren(QWidget *parent)
{
    paswordfrm frm(0, parent);
    frm.exec();
    // The result of exec() is not needed: after "Annuleren" the entered text is still empty, and
    // it is judged here like any typed text.
    if (paswoordgeaccepteerd(frm.ingevoerdpaswoord()))
        return true;
    // The program ends after this box: it says why the built-in password no
    // longer opens it, and how a forgotten password is undone.
    QString tekst = QStringLiteral("Fout paswoord ingevoerd!");
    if (isstandaardpaswoord(frm.ingevoerdpaswoord()))
        tekst += QStringLiteral("\n\nHet standaardpaswoord opent het programma niet meer: er is een eigen paswoord "
                                "ingesteld.");
    // The arg() call applies to this last literal only, so the path is filled in before the text
    // is appended.
    tekst += QStringLiteral("\n\nPaswoord vergeten? Verwijder in %1 onder [Instellingen] de regel \"QORPaswoord\" en "
                            "start het programma opnieuw: het vraagt dan geen paswoord meer, en een nieuw paswoord "
                            "stelt u in met \"Paswoord invoeren/wijzigen\".")
                 .arg(QDir::toNativeSeparators(inipad()));
    msgbox(tekst, MsgIcon::Exclamation, QStringLiteral("Paswoord invoeren"));
    return false;
}

void paswoordwijzigenmenu(QWidget *parent)
{
    paswordfrm frm(-1, parent);
    // No result to handle: klaar has already stored a new password by the time the window accepts.
    frm.exec();
}

} // namespace qor
