#include "platform/windows/dialogs.h"

#include "platform/windows/pageprinter.h"

#include "platform/grid.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace qor {

namespace {

// Room on a title bar beside the title: the window's icon and its buttons.
constexpr int kTitelbalkKnoppen = 160;
// A message box grows no wider for its title than this.
constexpr int kTitelHoogstens = 860;

QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString titleOrApplication(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

// The window manager writes a box's title in its own, bolder font beside its
// icon and buttons, where Qt leaves room for a plain title only: the box is
// made wide enough for the title to be read whole (as far as the screen
// allows a message box to grow).
void titelRuimte(QMessageBox &box)
{
    auto *rooster = qobject_cast<QGridLayout *>(box.layout());
    if (!rooster)
        return;
    QFont kop = box.font();
    kop.setBold(true);
    kop.setPointSizeF(kop.pointSizeF() * 1.2);
    const int nodig = QFontMetrics(kop).horizontalAdvance(box.windowTitle()) + kTitelbalkKnoppen;
    rooster->addItem(new QSpacerItem(std::min(nodig, kTitelHoogstens), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                     rooster->rowCount(), 0, 1, rooster->columnCount());
}

// While a box is open: when it has closed, the window that was active before
// it is active again, its focus where it was. A window manager does so on
// the desktop; without one (a bare X server, the offscreen tests) nothing
// would, and the table whose refused cell opens again once its window has
// the focus back would wait for ever.
class VensterTerug {
public:
    explicit VensterTerug(QWidget *ouder)
        : m_venster(QApplication::activeWindow() ? QApplication::activeWindow() : ouder ? ouder->window() : nullptr)
    {
    }
    ~VensterTerug()
    {
        if (m_venster && m_venster->isVisible() && QApplication::activeWindow() != m_venster)
            m_venster->activateWindow();
    }
    VensterTerug(const VensterTerug &) = delete;
    VensterTerug &operator=(const VensterTerug &) = delete;

private:
    QPointer<QWidget> m_venster;
};

// The dialogs the user sees. Buttons carry the Dutch texts of the program,
// whatever language the desktop runs in, each with its first letter as the
// key that chooses it ("J" for "Ja", "N" for "Nee", "O" for "OK", "A" for
// "Annuleren"), as the letters of a question are typed on every desktop.
class RealDialogs : public DialogService {
public:
    MsgResult message(QWidget *parent, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      MsgDefault standaard) override
    {
        QMessageBox box(toQtIcon(icon), titleOrApplication(title), text, QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("qorMessageBox"));
        QPushButton *ok = nullptr, *cancel = nullptr, *yes = nullptr, *no = nullptr;
        switch (buttons) {
        case MsgButtons::Ok:
            ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case MsgButtons::OkCancel:
            ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("&Annuleren"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        case MsgButtons::YesNo:
            yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Nee"), QMessageBox::NoRole);
            break;
        case MsgButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Nee"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("&Annuleren"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        }
        titelRuimte(box);
        QPushButton *terug = no ? no : cancel;
        box.setDefaultButton(standaard == MsgDefault::No && terug ? terug : ok ? ok : yes);
        const VensterTerug vensterTerug(parent);
        box.exec();
        const auto *clicked = box.clickedButton();
        if (clicked == yes && yes)
            return MsgResult::Yes;
        if (clicked == no && no)
            return MsgResult::No;
        if (clicked == ok && ok)
            return MsgResult::Ok;
        // Closed with the window's close button: the box's way out.
        if (cancel)
            return MsgResult::Cancel;
        return no ? MsgResult::No : MsgResult::Ok;
    }

    bool input(QWidget *parent, const QString &prompt, const QString &title, QString &value) override
    {
        QInputDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("qorInputBox"));
        dialog.setWindowTitle(titleOrApplication(title));
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Annuleren"));
        const VensterTerug vensterTerug(parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    }

    QString openFile(QWidget *parent, const QString &title, const QString &folder,
                     const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    QString saveFile(QWidget *parent, const QString &title, const QString &suggested,
                     const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }

    QString folder(QWidget *parent, const QString &title, const QString &start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }

    bool printSetup(QWidget *parent, const QString &title) override
    {
        QPrintDialog dialog(&printer().qprinter(), parent);
        dialog.setObjectName(QStringLiteral("qorPrintDialog"));
        if (!title.isEmpty())
            dialog.setWindowTitle(title);
        const bool chosen = dialog.exec() == QDialog::Accepted;
        if (chosen) {
            QPrinter &chosenPrinter = printer().qprinter();
            if (chosenPrinter.outputFormat() == QPrinter::PdfFormat && !chosenPrinter.outputFileName().isEmpty())
                printer().setOutputPdf(chosenPrinter.outputFileName());
            else
                printer().setOutputPrinter(chosenPrinter.printerName());
        }
        return chosen;
    }
};

std::shared_ptr<DialogService> &current()
{
    static std::shared_ptr<DialogService> service;
    return service;
}

} // namespace

DialogService &dialogs()
{
    auto &service = current();
    if (!service)
        service = std::make_shared<RealDialogs>();
    return *service;
}

void setDialogService(std::shared_ptr<DialogService> service)
{
    current() = std::move(service);
}

Documenttitel::Documenttitel(const QString &document)
    : m_venstertitel(QGuiApplication::applicationDisplayName())
{
    QGuiApplication::setApplicationDisplayName(document);
}

Documenttitel::~Documenttitel()
{
    QGuiApplication::setApplicationDisplayName(m_venstertitel);
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

MsgResult msgbox(const QString &text, MsgIcon icon, const QString &title, MsgButtons buttons, MsgDefault standaard)
{
    return dialogs().message(QApplication::activeWindow(), text, titleOrApplication(title), icon, buttons, standaard);
}

bool askYesNo(const QString &text, const QString &title, MsgIcon icon)
{
    return msgbox(text, icon, title, MsgButtons::YesNo) == MsgResult::Yes;
}

bool askYesNoDefaultNo(const QString &text, const QString &title, MsgIcon icon)
{
    return msgbox(text, icon, title, MsgButtons::YesNo, MsgDefault::No) == MsgResult::Yes;
}

void showError(int number, const QString &text, const QString &where)
{
    msgbox(QStringLiteral("Error-nr:") + QString::number(number) + QStringLiteral(", ") + text
               + QStringLiteral(", in module: ") + where,
           MsgIcon::Critical, QStringLiteral("Fout opgetreden / Error melding"));
}

// ---- ScriptedDialogs -------------------------------------------------------

void ScriptedDialogs::unexpectedDialog(const QString &kind, const QString &title, const QString &text)
{
    const QString what = QStringLiteral("Unexpected %1 dialog \"%2\": %3").arg(kind, title, text);
    unexpected << what;
    if (onUnexpected) {
        onUnexpected(what);
        return;
    }
    qFatal("%s", qPrintable(what));
}

MsgResult ScriptedDialogs::message(QWidget *, const QString &text, const QString &title, MsgIcon icon,
                                   MsgButtons buttons, MsgDefault standaard)
{
    shown.append({QStringLiteral("message"), title, text, icon, buttons, standaard});
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    unexpectedDialog(QStringLiteral("message"), title, text);
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: break;
    }
    return MsgResult::Cancel;
}

bool ScriptedDialogs::input(QWidget *, const QString &prompt, const QString &title, QString &value)
{
    shown.append({QStringLiteral("input"), title, prompt});
    if (inputAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("input"), title, prompt);
        return false;
    }
    const QString answer = inputAnswers.takeFirst();
    if (answer == kCancel)
        return false;
    if (answer != kProposed)
        value = answer;
    return true;
}

QString ScriptedDialogs::openFile(QWidget *, const QString &title, const QString &, const QString &)
{
    shown.append({QStringLiteral("open"), title, QString()});
    if (fileAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("open"), title, QString());
        return {};
    }
    return fileAnswers.takeFirst();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &title, const QString &, const QString &)
{
    shown.append({QStringLiteral("save"), title, QString()});
    if (fileAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("save"), title, QString());
        return {};
    }
    return fileAnswers.takeFirst();
}

QString ScriptedDialogs::folder(QWidget *, const QString &title, const QString &)
{
    shown.append({QStringLiteral("folder"), title, QString()});
    if (fileAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("folder"), title, QString());
        return {};
    }
    return fileAnswers.takeFirst();
}

bool ScriptedDialogs::printSetup(QWidget *, const QString &title)
{
    shown.append({QStringLiteral("print"), title, printer().documentName()});
    bool answer = false;
    if (!printAnswers.isEmpty())
        answer = printAnswers.takeFirst();
    else if (printAnswer)
        answer = *printAnswer;
    else
        unexpectedDialog(QStringLiteral("print"), title, printer().documentName());
    if (answer && !printPdfAnswer.isEmpty())
        printer().setOutputPdf(printPdfAnswer);
    return answer;
}

bool afdrukbestemming(QWidget *parent, const QString &document)
{
    printer().setDocumentName(document);
    if (printer().outputChosen())
        return true;
    return dialogs().printSetup(parent, QStringLiteral("Kies de gewenste printer!")) && printer().outputChosen();
}

bool afdrukresultaat(bool gelukt, const QString &document)
{
    if (!gelukt)
        msgbox(QStringLiteral("Het afdrukken is mislukt."), MsgIcon::Critical, document);
    return gelukt;
}

bool opslagresultaat(bool gelukt, const QString &wat, const QString &fout)
{
    if (!gelukt) {
        QString tekst = wat + QStringLiteral(" is niet opgeslagen.");
        if (!fout.isEmpty())
            tekst += QStringLiteral("\n") + fout;
        msgbox(tekst, MsgIcon::Critical);
    }
    return gelukt;
}

bool gridLaden(Grid &grid, const QString &pad, GridSave what, const QString &wat)
{
    if (!QFileInfo::exists(pad))
        return false;
    if (grid.loadGrid(pad, what))
        return true;
    nietGelezenMelden(wat, pad);
    return false;
}

void nietGelezenMelden(const QString &wat, const QString &pad)
{
    msgbox(wat + QStringLiteral(" (") + QDir::toNativeSeparators(pad)
               + QStringLiteral(") kan niet worden gelezen.\nHet bestand blijft zoals het is en wordt niet "
                                "overschreven; herstel het of zet een backup terug."),
           MsgIcon::Exclamation);
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const auto &d : shown)
        if (d.kind == QLatin1String("message"))
            texts << d.text;
    return texts;
}

bool ScriptedDialogs::sawMessage(const QString &fragment) const
{
    for (const auto &d : shown)
        if (d.kind == QLatin1String("message") && d.text.contains(fragment))
            return true;
    return false;
}

Zandloper::Zandloper()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Zandloper::~Zandloper()
{
    QApplication::restoreOverrideCursor();
}

} // namespace qor
