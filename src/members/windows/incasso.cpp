#include "members/windows/incasso.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qor::members {

Incasso::Incasso(QWidget *parent)
    : QorDialog(QStringLiteral("Incasso"), parent)
{
    setWindowTitle(QStringLiteral(" [ Incasso gegevens. ] "));
    resize(447, 434);

    auto *frame = new QGroupBox(QStringLiteral(" [ Incasso gegevens ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(16, 16, 415, 300);
    auto veld = [frame](int nr, const QString &label, int y) {
        auto *l = new QLabel(label, frame);
        l->setObjectName(QStringLiteral("Label%1").arg(nr));
        l->setGeometry(16, y, 160, 22);
        auto *t = new QLineEdit(frame);
        t->setObjectName(QStringLiteral("Text%1").arg(nr));
        t->setGeometry(180, y, 210, 22);
        return t;
    };
    m_text1 = veld(1, QStringLiteral("Incassant ID: "), 40);
    m_text2 = veld(2, QStringLiteral("Machtigingskenmerk: "), 90);
    m_text3 = veld(3, QStringLiteral("Datum machtiging: "), 140);
    m_text4 = veld(4, QStringLiteral("Datum incasso: "), 190);
    m_check1 = new QCheckBox(QStringLiteral("Deze gegevens op de afrekening printen"), frame);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setGeometry(16, 245, 380, 22);

    auto *klaar = new QPushButton(QStringLiteral("Klaar / OK"), this);
    klaar->setObjectName(QStringLiteral("Command1"));
    klaar->setGeometry(16, 350, 190, 40);
    m_klaar = klaar;
    auto *annuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    annuleren->setObjectName(QStringLiteral("Command2"));
    annuleren->setGeometry(240, 350, 190, 40);
    posities_bewaren();

    m_bij_openen = leesincasso();
    incassonaarglobals(m_bij_openen);
    const Incassogegevens getoond = incassouitglobals();
    m_text1->setText(m_bij_openen.incassantid);
    m_text2->setText(m_bij_openen.machtigingskenmerk);
    m_text3->setText(getoond.datummachtiging);
    m_text4->setText(getoond.datumincasso);
    m_check1->setChecked(globals().incassoprinten != 0);

    m_machtiging = m_text3->text();
    m_incasso = m_text4->text();
    // "Klaar / OK" stores what was typed; Escape and the close box ask
    // before they drop it.
    werkVolgen(this);
    // An impossible date is refused where it is typed, never stored as typed
    // and lost at the next opening.
    connect(m_text3, &QLineEdit::editingFinished, this,
            [this] { datumControleren(m_text3, m_machtiging, QStringLiteral("Datum machtiging")); });
    // The collection date is written once it is confirmed (Enter, or the box
    // left with it accepted), never key by key: a date half typed is no
    // setting. A failed write here is written again, and reported, when the
    // window closes.
    // The box losing its focus to the question before dropping is no
    // confirmation: nothing is written before that answer.
    connect(m_text4, &QLineEdit::editingFinished, this, [this] {
        if (m_vraagt)
            return;
        if (!datumControleren(m_text4, m_incasso, QStringLiteral("Datum incasso")) || !m_text4->isModified())
            return;
        m_datumGeschreven = true;
        if (schrijfdatumincasso(m_text4->text()))
            m_text4->setModified(false);
    });

    // Enter goes from field to field down to "Klaar / OK", as the data is
    // typed top to bottom. A value confirmed with Enter is stored at once,
    // with the rest of what the boxes show, so that a stop before the window
    // closes keeps the whole form and never only the collection date.
    const auto verder = [this](QLineEdit *box, QWidget *volgende) {
        connect(box, &QLineEdit::returnPressed, this, [this, volgende] {
            if (formulierBewaren())
                volgende->setFocus();
        });
    };
    verder(m_text1, m_text2);
    verder(m_text2, m_text3);
    verder(m_text3, m_text4);
    verder(m_text4, m_check1);
    m_check1->installEventFilter(this);
    // A tick is confirmed as it is made: stored at once, as Enter in a box
    // stores the form, so that a stop does not lose it.
    connect(m_check1, &QCheckBox::clicked, this, [this] { (void)formulierBewaren(); });

    connect(klaar, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuleren, &QPushButton::clicked, this, [this] {
        m_geannuleerd = true;
        werkVerwerpen();
    });
}

void Incasso::reject()
{
    const bool getypt = heeftOnbewaardWerk();
    m_vraagt = true;
    const bool loslaten = sluitenVragen();
    m_vraagt = false;
    if (!loslaten)
        return;
    // What was typed is dropped, as "Annuleren" drops it.
    if (getypt)
        m_geannuleerd = true;
    QorDialog::reject();
}

bool Incasso::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_check1 && event->type() == QEvent::KeyPress) {
        const auto *toets = static_cast<QKeyEvent *>(event);
        if ((toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter)
            && !(toets->modifiers() & ~Qt::KeypadModifier)) {
            if (formulierBewaren())
                m_klaar->setFocus();
            return true;
        }
    }
    return QorDialog::eventFilter(watched, event);
}

bool Incasso::datumControleren(QLineEdit *box, QString &laatste, const QString &naam)
{
    const QString tekst = box->text().trimmed();
    if (tekst.isEmpty() || values::parseDate(tekst).isValid()) {
        laatste = box->text();
        return true;
    }
    // Set back before the message, so that the box losing its focus to the
    // message does not ask again.
    box->setText(laatste);
    msgbox(naam + QStringLiteral(": ") + tekst + QStringLiteral(" is geen geldige datum.\nDe datum blijft ")
               + (laatste.trimmed().isEmpty() ? QStringLiteral("leeg") : laatste.trimmed()) + QLatin1Char('.'),
           MsgIcon::Exclamation, QStringLiteral(" [ Incasso gegevens. ] "));
    box->setFocus();
    box->selectAll();
    return false;
}

bool Incasso::formulierBewaren()
{
    if (!datumControleren(m_text3, m_machtiging, QStringLiteral("Datum machtiging"))
        || !datumControleren(m_text4, m_incasso, QStringLiteral("Datum incasso")))
        return false;
    const Incassogegevens nieuw{m_text1->text(), m_text2->text(), m_text3->text(), m_text4->text(),
                                m_check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    // Settings that were not written stay in the window: the program
    // restarts only on what it will read back. A failed write left the file
    // as it was, so there is nothing to put back for it on "Annuleren".
    if (!opslagresultaat(schrijfincasso(nieuw), QStringLiteral("De incasso-instellingen (")
                                                    + QDir::toNativeSeparators(inipad()) + QLatin1Char(')')))
        return false;
    m_formulierGeschreven = true;
    m_text4->setModified(false);
    incassonaarglobals(nieuw);
    werkBewaard();
    return true;
}

void Incasso::done(int r)
{
    const QString wat = QStringLiteral("De incasso-instellingen (") + QDir::toNativeSeparators(inipad()) + QLatin1Char(')');
    if (!m_gesloten && !m_geannuleerd && !heeftOnbewaardWerk()) {
        m_gesloten = true;
    } else if (!m_gesloten) {
        if (m_geannuleerd) {
            // What was written while typing (the collection date, a form
            // confirmed with Enter) is put back, and the program-wide values
            // as they were read.
            if (m_formulierGeschreven)
                m_opgeslagen = opslagresultaat(schrijfincasso(m_bij_openen), wat);
            else if (m_datumGeschreven)
                m_opgeslagen = opslagresultaat(schrijfdatumincasso(m_bij_openen.datumincasso), wat);
            incassonaarglobals(m_bij_openen);
        } else if (!formulierBewaren()) {
            // A date still typed when the window is closed by Enter or the
            // close box is checked there.
            return;
        }
        m_gesloten = true;
    }
    QorDialog::done(r);
}

void openIncasso(QWidget *parent)
{
    bool herstarten = false;
    {
        Incasso venster(parent);
        venster.exec();
        herstarten = !venster.geannuleerd() && venster.opgeslagen();
    }
    if (herstarten)
        herstart();
}

} // namespace qor::members
