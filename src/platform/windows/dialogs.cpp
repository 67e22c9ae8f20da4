#include "platform/windows/dialogs.h"
#include "platform/windows/vraagonderweg.h"

#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"
#include "platform/windows/uitkomstregel.h"

#include "platform/grid.h"
#include "platform/uitkomst.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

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

// A message without a title of its own shows the program's name, never
// the caption of the window that asked for it: a caption is the window's
// state ("Bezig met: ..."), not the message's subject.
QString titleOrApplication(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

// A message without an icon of its own gets that of its kind: a question
// when it offers a choice, a notice when it only tells.
MsgIcon icoonVoor(MsgIcon icon, MsgButtons buttons)
{
    if (icon != MsgIcon::None)
        return icon;
    return buttons == MsgButtons::Ok ? MsgIcon::Information : MsgIcon::Question;
}

int titelbreedte(const QWidget &box)
{
    return std::min(titelbalkBreedte(box), kTitelHoogstens);
}

void titelRuimte(QMessageBox &box)
{
    auto *rooster = qobject_cast<QGridLayout *>(box.layout());
    if (!rooster)
        return;
    rooster->addItem(new QSpacerItem(titelbreedte(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                     rooster->rowCount(), 0, 1, rooster->columnCount());
}

// A message taller than the screen it stands on would put its buttons
// below the screen's edge. Such a message keeps its first paragraph (what
// happened) and its buttons in sight, and the lines under it (a run's list of
// files) go into a part of bounded height that scrolls. A message that fits
// stays as it is.
void schermPassend(QMessageBox &box, const QString &tekst, const QWidget *parent)
{
    const QScreen *scherm = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!scherm)
        return;
    const QRect beschikbaar = scherm->availableGeometry();
    const QFontMetrics fm(box.font());
    // Title bar, margins, the buttons and the spacing between them, and a
    // line to spare.
    const int rand = 10 * fm.lineSpacing();
    // The box is half the screen wide (at most 500 pixels) unless a longer
    // word asks more, and its text wraps beside the icon: the height is
    // measured at that text's width; a box that turns out wider is only less
    // tall.
    const int smal = std::min(beschikbaar.width() / 2, 500) - 100;
    const int breedte = std::min(beschikbaar.width() * 2 / 3, 1000);
    const auto hoogte = [&](const QString &t) {
        QLabel maat(t);
        maat.setFont(box.font());
        maat.setWordWrap(true);
        return maat.heightForWidth(smal);
    };
    if (hoogte(tekst) + rand <= beschikbaar.height())
        return;
    qsizetype splits = tekst.indexOf(QStringLiteral("\n\n"));
    if (splits < 0 || hoogte(tekst.left(splits)) > beschikbaar.height() / 4)
        splits = tekst.indexOf(QLatin1Char('\n'));
    if (splits < 0)
        return;
    const QString kop = tekst.left(splits);
    const QString rest = tekst.mid(splits).trimmed();
    box.setText(kop);
    // The rest stands in the box's second text, which goes into the
    // scrolling part (the box reads both back as its text).
    box.setInformativeText(rest);
    auto *regels = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!regels || !box.layout())
        return;
    regels->setTextInteractionFlags(Qt::TextSelectableByMouse);
    regels->setMargin(fm.averageCharWidth() / 2);
    // A line wraps at its blanks; a file's path has none and may be wider
    // than the box: the lines are then as wide as that path and the part
    // scrolls sideways to it, rather than cutting it at the box's edge.
    regels->setWordWrap(true);
    const QFontMetrics rm(regels->font());
    int woord = 0;
    for (const QString &w : rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        woord = std::max(woord, rm.horizontalAdvance(w));
    regels->setMinimumWidth(woord + 2 * regels->margin() + fm.averageCharWidth());
    auto *deel = new QScrollArea(&box);
    deel->setObjectName(QStringLiteral("qorMeldingRegels"));
    // The keys stay with the buttons: Enter and a button's letter answer the
    // box as they do in any other message.
    deel->setFocusPolicy(Qt::NoFocus);
    deel->setFrameShape(QFrame::StyledPanel);
    deel->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    delete box.layout()->replaceWidget(regels, deel);
    deel->setWidget(regels);
    deel->setWidgetResizable(true);
    const int balk = deel->verticalScrollBar()->sizeHint().width() + 2 * deel->frameWidth();
    // The box never grows past the screen less 480 pixels (at most 1000;
    // the whole screen when that is at most 1024 wide) and cuts what its
    // layout asks beyond that at the right edge: the part stays inside it,
    // beside the icon, and scrolls sideways instead.
    const int grens = beschikbaar.width() <= 1024 ? beschikbaar.width() : std::min(beschikbaar.width() - 480, 1000);
    box.layout()->activate();
    const auto *eerste = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const int naast = (eerste && eerste->geometry().x() > 0 ? eerste->geometry().x() : 6 * fm.averageCharWidth())
        + box.layout()->contentsMargins().right();
    deel->setMinimumWidth(std::min({QFontMetrics(regels->font()).boundingRect(QRect(), 0, rest).width() + balk
                                        + fm.averageCharWidth(),
                                    breedte, grens - naast}));
    deel->setFixedHeight(std::max(3 * fm.lineSpacing(), beschikbaar.height() - rand - hoogte(kop)));
}

// The choice of the dialog (real or scripted) taken, and kept in the settings.
void printerKiezen(const QString &naam)
{
    if (!printer().kiesPrinter(naam))
        opslagresultaat(false, QStringLiteral("De printerkeuze"),
                        QStringLiteral("De instellingen konden niet worden geschreven; de printer geldt tot het "
                                       "programma opnieuw start."));
}

// While a box is open: when it has closed, the window that was active before
// it is active again, its focus where it was. A window manager does so on
// the desktop; without one (a bare X server, the offscreen tests) nothing
// would, and the table whose refused cell opens again once its window has
// the focus back would wait for ever.
// The windows whose messages are open, innermost last (the boxes are
// modal, so they open and close nested).
QList<QPointer<QWidget>> &vragendeVensters()
{
    static QList<QPointer<QWidget>> lijst;
    return lijst;
}

class VraagOnderweg {
public:
    explicit VraagOnderweg(QWidget *ouder) { vragendeVensters().append(ouder ? ouder->window() : nullptr); }
    ~VraagOnderweg() { vragendeVensters().removeLast(); }
    VraagOnderweg(const VraagOnderweg &) = delete;
    VraagOnderweg &operator=(const VraagOnderweg &) = delete;
};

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
        QMessageBox box(toQtIcon(icoonVoor(icon, buttons)), titleOrApplication(title), text, QMessageBox::NoButton,
                        parent);
        box.setObjectName(QStringLiteral("qorMessageBox"));
        // A file name or web address in a message can be copied from it.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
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
        schermPassend(box, text, parent);
        titelRuimte(box);
        QPushButton *terug = no ? no : cancel;
        if (standaard == MsgDefault::Cancel && cancel)
            box.setDefaultButton(cancel);
        else
            box.setDefaultButton(standaard != MsgDefault::Yes && terug ? terug : ok ? ok : yes);
        const VensterTerug vensterTerug(parent);
        const VraagOnderweg onderweg(parent);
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
        return invoer(parent, prompt, title, value, QLineEdit::Normal);
    }

    bool secret(QWidget *parent, const QString &prompt, const QString &title, QString &value) override
    {
        return invoer(parent, prompt, title, value, QLineEdit::Password);
    }

    static bool invoer(QWidget *parent, const QString &prompt, const QString &title, QString &value,
                       QLineEdit::EchoMode weergave)
    {
        QInputDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("qorInputBox"));
        dialog.setWindowTitle(titleOrApplication(title));
        dialog.setLabelText(prompt);
        dialog.setTextEchoMode(weergave);
        dialog.setTextValue(value);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Annuleren"));
        // Its layout fixes the box's size to what the controls ask for: the
        // title's room goes to the text field, which the box then takes in.
        if (auto *veld = dialog.findChild<QLineEdit *>())
            veld->setMinimumWidth(titelbreedte(dialog) - 2 * dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        const VensterTerug vensterTerug(parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    }

    // The file choosers speak Dutch as the rest of the program does: Qt's
    // own dialog, whose texts the program sets (the platform's dialog would
    // follow the system's language).
    static QString bestandskeuze(QWidget *parent, const QString &title, const QString &start, const QString &filter,
                                 QFileDialog::AcceptMode modus, QFileDialog::FileMode soort,
                                 QString *gekozenFilter = nullptr)
    {
        QFileDialog dialog(parent, title, start, filter);
        dialog.setObjectName(QStringLiteral("qorBestandskeuze"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(modus);
        dialog.setFileMode(soort);
        const bool map = soort == QFileDialog::Directory;
        if (map)
            dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Zoeken in:"));
        dialog.setLabelText(QFileDialog::FileName, map ? QStringLiteral("Map:") : QStringLiteral("Bestandsnaam:"));
        dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Bestandstype:"));
        dialog.setLabelText(QFileDialog::Accept, map ? QStringLiteral("Kiezen")
                                                     : modus == QFileDialog::AcceptSave ? QStringLiteral("Opslaan")
                                                                                        : QStringLiteral("Openen"));
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuleren"));
        const VensterTerug vensterTerug(parent);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        if (gekozenFilter)
            *gekozenFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().constFirst();
    }

    QString openFile(QWidget *parent, const QString &title, const QString &folder,
                     const QString &filter) override
    {
        return bestandskeuze(parent, title, startmap(folder), filter, QFileDialog::AcceptOpen,
                             QFileDialog::ExistingFile);
    }

    QString saveFile(QWidget *parent, const QString &title, const QString &suggested,
                     const QString &filter) override
    {
        // The file dialog's own question about a file that exists is in
        // English: the program asks in Dutch, before anything is written, and
        // "Nee" goes back to the dialog.
        QString pad = startbestand(suggested);
        for (;;) {
            QString soort;
            pad = bestandskeuze(parent, title, pad, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile, &soort);
            pad = metExtensie(pad, soort.isEmpty() ? filter : soort);
            if (pad.isEmpty() || !QFileInfo::exists(pad))
                return pad;
            if (message(parent,
                        QStringLiteral("Het bestand %1 bestaat al.\n\nWilt u het vervangen?")
                            .arg(QDir::toNativeSeparators(pad)),
                        title, MsgIcon::Question, MsgButtons::YesNo, MsgDefault::No)
                == MsgResult::Yes)
                return pad;
        }
    }

    QString folder(QWidget *parent, const QString &title, const QString &start) override
    {
        return bestandskeuze(parent, title, startmap(start), QString(), QFileDialog::AcceptOpen, QFileDialog::Directory);
    }

    void uitkomst(QWidget *parent, const QString &tekst) override
    {
        uitkomstTonen(parent, tekst);
    }

    void uitkomstWissen() override { uitkomstVerbergen(); }

    bool printSetup(QWidget *parent, const QString &title) override
    {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("qorPrintDialog"));
        dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Kies de gewenste printer!") : title);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Elke lijst wordt als PDF-bestand bewaard in de mappen van het "
                                                    "programma. Kies de printer die hem daarnaast afdrukt:"),
                                     &dialog));
        auto *lijst = new QListWidget(&dialog);
        lijst->setObjectName(QStringLiteral("printerlijst"));
        const QString gekozen = printer().gekozenPrinter();
        auto toevoegen = [lijst](const QString &tekst, const QString &naam) {
            auto *item = new QListWidgetItem(tekst, lijst);
            item->setData(Qt::UserRole, naam);
            return item;
        };
        QListWidgetItem *huidig = toevoegen(QStringLiteral("Geen printer (alleen PDF-bestanden)"), QString());
        const QStringList printers = printerstelsel().printers();
        for (const QString &naam : printers) {
            QListWidgetItem *item = toevoegen(naam, naam);
            if (naam == gekozen)
                huidig = item;
        }
        // A chosen printer that is gone stays visible, so that the user sees why.
        if (!gekozen.isEmpty() && !printers.contains(gekozen))
            huidig = toevoegen(gekozen + QStringLiteral(" (niet beschikbaar)"), gekozen);
        lijst->setCurrentItem(huidig);
        layout->addWidget(lijst);
        auto *knoppen = new QDialogButtonBox(&dialog);
        knoppen->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
        knoppen->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
        QObject::connect(knoppen, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(knoppen, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(lijst, &QListWidget::itemActivated, &dialog, &QDialog::accept);
        layout->addWidget(knoppen);
        lijst->setFocus();
        if (dialog.exec() != QDialog::Accepted || !lijst->currentItem())
            return false;
        printerKiezen(lijst->currentItem()->data(Qt::UserRole).toString());
        return true;
    }
};

std::function<QString()> &standaardmap()
{
    static std::function<QString()> map;
    return map;
}

std::shared_ptr<DialogService> &current()
{
    static std::shared_ptr<DialogService> service;
    return service;
}

} // namespace

namespace {
// What a command wrote is said by the dialog service in use.
[[maybe_unused]] const bool kUitkomstGemeld = (uitkomst::setMelder([](const QString &tekst) { dialogs().uitkomst(nullptr, tekst); }),
                              true);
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

QString startmap(const QString &pad)
{
    const QFileInfo gevraagd(pad);
    if (!pad.trimmed().isEmpty() && gevraagd.isDir())
        return pad;
    // A path with a file or a pattern at its end starts in its folder.
    if (!pad.trimmed().isEmpty() && gevraagd.isAbsolute() && gevraagd.dir().exists())
        return gevraagd.path();
    const QString terug = standaardmap() ? standaardmap()() : QString();
    return terug.isEmpty() ? pad : terug;
}

QString metExtensie(const QString &pad, const QString &soort)
{
    if (pad.isEmpty() || !QFileInfo(pad).suffix().isEmpty())
        return pad;
    static const QRegularExpression patroon(QStringLiteral(R"(\*\.([A-Za-z0-9_]+)(?=[\s;)]|$))"));
    const QRegularExpressionMatch m = patroon.match(soort);
    return m.hasMatch() ? pad + QLatin1Char('.') + m.captured(1) : pad;
}

QString startbestand(const QString &voorgesteld)
{
    const QFileInfo f(voorgesteld);
    if (voorgesteld.trimmed().isEmpty() || (f.isAbsolute() && f.dir().exists()))
        return voorgesteld;
    const QString terug = standaardmap() ? standaardmap()() : QString();
    return terug.isEmpty() ? voorgesteld : QDir(terug).filePath(f.fileName());
}

void setStandaardmap(std::function<QString()> map)
{
    standaardmap() = std::move(map);
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

bool vraagOnderweg(const QWidget *venster)
{
    for (const QPointer<QWidget> &w : std::as_const(vragendeVensters()))
        if (w && w == venster)
            return true;
    return false;
}

MsgResult msgbox(const QString &text, MsgIcon icon, const QString &title, MsgButtons buttons, MsgDefault standaard)
{
    QWidget *venster = QApplication::activeWindow();
    return dialogs().message(venster, text, titleOrApplication(title), icoonVoor(icon, buttons), buttons, standaard);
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

QString ScriptedDialogs::openFile(QWidget *, const QString &title, const QString &folder, const QString &)
{
    shown.append({QStringLiteral("open"), title, QString()});
    shown.last().map = startmap(folder);
    if (fileAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("open"), title, QString());
        return {};
    }
    return fileAnswers.takeFirst();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &title, const QString &suggested, const QString &)
{
    shown.append({QStringLiteral("save"), title, QString()});
    shown.last().map = startbestand(suggested);
    if (fileAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("save"), title, QString());
        return {};
    }
    return fileAnswers.takeFirst();
}

QString ScriptedDialogs::folder(QWidget *, const QString &title, const QString &start)
{
    shown.append({QStringLiteral("folder"), title, QString()});
    shown.last().map = startmap(start);
    if (fileAnswers.isEmpty()) {
        unexpectedDialog(QStringLiteral("folder"), title, QString());
        return {};
    }
    return fileAnswers.takeFirst();
}

void ScriptedDialogs::uitkomst(QWidget *, const QString &tekst)
{
    shown.append({QStringLiteral("uitkomst"), QString(), tekst});
    uitkomstOpScherm = tekst;
}

void ScriptedDialogs::uitkomstWissen()
{
    uitkomstOpScherm.clear();
}

QStringList ScriptedDialogs::uitkomsten() const
{
    QStringList texts;
    for (const auto &d : shown)
        if (d.kind == QLatin1String("uitkomst"))
            texts << d.text;
    return texts;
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
    if (answer)
        printerKiezen(printerAnswer);
    return answer;
}

bool afdrukbestemming(QWidget *, const QString &document, const QString &map)
{
    PagePrinter &p = printer();
    p.setDocument(document, map);
    const QString folder = QFileInfo(p.pdfFile()).absolutePath();
    if (QDir().mkpath(folder))
        return true;
    msgbox(QStringLiteral("De map %1 kan niet worden aangemaakt: \"%2\" wordt niet afgedrukt.\n"
                          "Controleer of de schijf van het programma beschreven kan worden en druk opnieuw af.")
               .arg(QDir::toNativeSeparators(folder), document),
           MsgIcon::Critical, QStringLiteral("Afdrukken mislukt"));
    return false;
}

bool afdrukresultaat(bool gelukt, const QString &document)
{
    const PagePrinter::Afdruk &a = printer().laatsteAfdruk();
    // The name as given, with or without its ".pdf".
    const bool deze = a.document == document || pdfBestandsnaam(a.document) == pdfBestandsnaam(document);
    const QString pdf = QDir::toNativeSeparators(a.pdf);
    if (!gelukt && deze && a.naamloos) {
        msgbox(QStringLiteral("Het afdrukken is mislukt: het document heeft geen naam, er is niets geschreven.\n"
                              "Dit is een fout in het programma; meld welke opdracht dit gaf."),
               MsgIcon::Critical, QStringLiteral("Afdrukken mislukt"));
        return false;
    }
    if (!gelukt) {
        const QString papier = deze && a.printerstand == PagePrinter::Afdruk::Printer::Afgedrukt
            ? QStringLiteral("\nOp de printer \"%1\" is het wel afgedrukt.").arg(a.printer)
            : QString();
        msgbox((deze ? QStringLiteral("Het afdrukken is mislukt.\nHet PDF-bestand %2 van \"%1\" kon niet worden "
                                     "geschreven: controleer of de schijf vol is of de map beschreven kan worden, en "
                                     "druk opnieuw af.")
                          .arg(document, pdf)
                    : QStringLiteral("Het afdrukken is mislukt.\n\"%1\" is niet afgedrukt: controleer de printer "
                                     "en de schijf, en druk opnieuw af.")
                          .arg(document))
                   + papier,
               MsgIcon::Critical, QStringLiteral("Afdrukken mislukt"));
        return false;
    }
    if (!deze)
        return true;
    using Stand = PagePrinter::Afdruk::Printer;
    // The one line of what the print wrote, said with the command's others.
    if (a.leeg) {
        uitkomst::niets(a.pdf.isEmpty() ? document : QFileInfo(a.pdf).fileName(),
                        QStringLiteral("er was niets af te drukken"), a.pdf);
    } else {
        QString regel = uitkomst::geschrevenRegel(a.pdf, a.vervangen);
        if (a.printerstand == Stand::Afgedrukt)
            regel += QStringLiteral(", en afgedrukt op de printer \"%1\"").arg(a.printer);
        // Paper copies asked for (a statement's, for the member and the
        // centre) that no printer made: the PDF holds one.
        else if (a.printerstand == Stand::Geen && a.printer.isEmpty() && a.kopieen > 1)
            regel += QStringLiteral(", niet op papier: er is geen printer gekozen (%1 kopieën gevraagd)")
                         .arg(a.kopieen);
        uitkomst::regel(regel);
    }
    // A printer that is gone is said once for each choice: a run that
    // prints ten lists shows one box, and every list stands as PDF.
    if (a.printerstand == Stand::Weg && printer().wegMelden()) {
        msgbox(QStringLiteral("De gekozen printer \"%1\" is niet (meer) beschikbaar: \"%2\" is niet op papier "
                              "afgedrukt.\nHet document is bewaard als PDF-bestand:\n%3\n\nKies met \"Printer "
                              "kiezen\" een andere printer (of geen printer); de lijsten blijven als PDF-bestand "
                              "bewaard.")
                   .arg(a.printer, document, pdf),
               MsgIcon::Exclamation, QStringLiteral("Printer niet beschikbaar"));
    } else if (a.printerstand == Stand::Geweigerd) {
        msgbox(QStringLiteral("De printer \"%1\" heeft \"%2\" niet aangenomen.\nHet document is bewaard als "
                              "PDF-bestand:\n%3\n\nControleer de printer (aan, papier, verbinding) en druk het "
                              "PDF-bestand opnieuw af.")
                   .arg(a.printer, document, pdf),
               MsgIcon::Exclamation, QStringLiteral("Printer weigert"));
    }
    return true;
}

void nietsAfgedrukt(const QString &document, const QString &reden, const QString &map)
{
    PagePrinter &p = printer();
    if (p.documentOpen() && p.documentName() == document)
        p.killDoc();
    const QString bestand = pdfBestandsnaam(document);
    const QString pad = bestand.isEmpty() ? QString()
                                          : QDir(map.isEmpty() ? documentFolder() : QFileInfo(map).absoluteFilePath())
                                                .filePath(bestand);
    uitkomst::niets(bestand.isEmpty() ? document : bestand, reden, pad);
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

// The window manager writes a window's title in its own, bolder font beside
// the window's icon and its buttons, where Qt leaves room for a plain title
// only (or none, for a window of fixed design size).
int titelbalkBreedte(const QWidget &venster)
{
    // Room on a title bar beside the title: the window's icon and its buttons.
    constexpr int kTitelbalkKnoppen = 160;
    QFont kop = venster.font();
    kop.setBold(true);
    kop.setPointSizeF(kop.pointSizeF() * 1.2);
    // The window system writes the program's own name after the title
    // ("TIPES pincode wijzigen — QOR2015"), when the program gave it one.
    QString titel = venster.windowTitle().trimmed();
    const QString programma = QGuiApplication::applicationDisplayName();
    if (!titel.isEmpty() && programma != QGuiApplication::applicationName() && titel != programma)
        titel += QStringLiteral(" \u2014 ") + programma;
    return QFontMetrics(kop).horizontalAdvance(titel) + kTitelbalkKnoppen;
}

} // namespace qor
