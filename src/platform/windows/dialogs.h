#pragma once
// Every message box, input box and open/save/folder/print dialog of the program
// goes through this one service, so that tests can answer them. No window calls
// QMessageBox, QInputDialog or QFileDialog directly.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qor {

class Grid;
enum class GridSave;

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
// The width a window needs for the window manager to show its title whole:
// the title in the title bar's bolder font, the window's icon and its buttons.
int titelbalkBreedte(const QWidget &venster);

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };
// The button Enter presses: the first ("Ja" or "OK"), or the one that leaves
// things as they are ("Nee", or "Annuleren" in a box without "Nee"). A question
// that ends, discards or restarts work takes `No`, so that a habitual Enter
// loses nothing. `Cancel`: "Annuleren" where the box has it, for a question
// whose "Ja" and "Nee" both end the work in hand.
enum class MsgDefault { Yes, No, Cancel };

// What a dialog showed; tests read these back.
struct ShownDialog {
    QString kind;       // "message", "input", "open", "save", "folder", "print", "uitkomst"
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgDefault standaard = MsgDefault::Yes;
    QString map = QString();   // open, save, folder: where it starts (startmap)
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual MsgResult message(QWidget *parent, const QString &text, const QString &title,
                              MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                              MsgDefault standaard = MsgDefault::Yes) = 0;
    // Returns false when cancelled.
    virtual bool input(QWidget *parent, const QString &prompt, const QString &title,
                       QString &value) = 0;
    // An input box whose text is masked (a password). Returns false when
    // cancelled. A service without one of its own asks as input() does.
    virtual bool secret(QWidget *parent, const QString &prompt, const QString &title, QString &value)
    {
        return input(parent, prompt, title, value);
    }
    // Empty text when cancelled. `filter` as in Qt ("Grid (*.grd)").
    virtual QString openFile(QWidget *parent, const QString &title, const QString &folder,
                             const QString &filter) = 0;
    // A save dialog: empty text when cancelled; a file that exists is
    // returned only after the user agreed to replace it (asked in Dutch).
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &suggested,
                             const QString &filter) = 0;
    virtual QString folder(QWidget *parent, const QString &title, const QString &start) = 0;
    // Lets the user choose the printer that printer() (pageprinter.h) prints
    // on besides the PDF files, or none; false when cancelled.
    virtual bool printSetup(QWidget *parent, const QString &title = QString()) = 0;
    // The line (or the lines) a command that wrote documents ends with: what
    // it wrote, or why nothing (platform/uitkomst.h). It does not wait for an
    // answer, so that the work goes on as typed.
    virtual void uitkomst(QWidget *parent, const QString &tekst) = 0;
    // The line on screen goes: it belonged to the command that gave it, and
    // the window has gone on (another participant, a command that wrote
    // nothing).
    virtual void uitkomstWissen() = 0;
};

// Where a file or folder dialog starts: the folder asked for when it exists;
// otherwise the program's own folder (setStandaardmap), never the folder the
// process happens to run in. For a save dialog `pad` is the proposed file,
// whose name is kept.
QString startmap(const QString &pad);
QString startbestand(const QString &voorgesteld);
// A file name typed in a save dialog without an extension gets the one of the
// chosen file type ("leden" with "UDP bestanden (*.UDP)" is "leden.UDP"), as
// the user expects from any save dialog; a name with an extension of its own,
// or a type of every file ("*.*"), is kept as typed.
QString metExtensie(const QString &pad, const QString &soort);
// The folder a dialog falls back on (the program folder; set at start-up).
void setStandaardmap(std::function<QString()> map);

// The service in use (the real dialogs unless a test installed another).
DialogService &dialogs();
// Installs a service (tests); nullptr restores the real dialogs.
void setDialogService(std::shared_ptr<DialogService> service);

// The title a message without a title of its own gets: the application title
// (QGuiApplication::applicationDisplayName, which the PDF document-name
// hand-over also sets).
QString applicationTitle();

// Shorthands used everywhere. An empty title shows the application title.
MsgResult msgbox(const QString &text, MsgIcon icon = MsgIcon::None, const QString &title = QString(),
                 MsgButtons buttons = MsgButtons::Ok, MsgDefault standaard = MsgDefault::Yes);
bool askYesNo(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Question);
// A yes/no question whose "Ja" ends, discards or restarts work: "Nee" is the
// default button.
bool askYesNoDefaultNo(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Question);
// Before a document is printed: names it. It is written as the PDF file
// `document` (".pdf" added when missing) in the folder `map` of the program
// ("output" when empty) and goes to the printer chosen with "Printer kiezen"
// too, when one is; no dialog asks where. False (and said) when the folder
// cannot be made: nothing is to be printed.
[[nodiscard]] bool afdrukbestemming(QWidget *parent, const QString &document, const QString &map = QString());
// After a print (`gelukt`: the page printer's endDoc()): says what failed and
// what to do (the PDF file not written, the chosen printer gone or refusing
// the document, the PDF kept all the same), and otherwise the one line of
// what was written (uitkomst::geschreven: the file, and whether it replaced
// an earlier print of it), or that the document had nothing on it and was
// not written. Returns `gelukt`.
bool afdrukresultaat(bool gelukt, const QString &document);
// A print that found nothing to print: the document `document` (the name it
// would have had, in `map` as afdrukbestemming takes it) is not written, a
// document waiting on the page printer is thrown away, and the command's
// line says so with `reden` ("er is geen regel aangevinkt"); a file of that
// name from an earlier print stands as it was, and the line names it.
void nietsAfgedrukt(const QString &document, const QString &reden, const QString &map = QString());

// The hourglass while long work runs (messages going out, files written);
// the normal pointer comes back when this goes out of scope.
class Zandloper {
public:
    Zandloper();
    ~Zandloper();
    Zandloper(const Zandloper &) = delete;
    Zandloper &operator=(const Zandloper &) = delete;
};

// After a store, save or commit: reports a failed one, naming what was not
// stored and why ("<wat> is niet opgeslagen." and the reason, critical icon).
// Returns `gelukt`. The caller then marks nothing as done.
bool opslagresultaat(bool gelukt, const QString &wat, const QString &fout = QString());

// Loads the grid file `pad` into `grid` when it is there; true when it was
// read. A file that is there but cannot be read is named in a message (`wat`
// says what it holds): the window goes on without it, and the grid refuses to
// save over it, so the file stays as it is for the user to repair or restore.
bool gridLaden(Grid &grid, const QString &pad, GridSave what, const QString &wat);
// That message alone, for a file read elsewhere.
void nietGelezenMelden(const QString &wat, const QString &pad);

// The message of an unexpected error: "Error-nr:" n ", " text ", in module: " where,
// critical icon, title "Fout opgetreden / Error melding".
void showError(int number, const QString &text, const QString &where);

// A scripted answerer for tests: answers from queues in order and records
// every dialog shown. It answers nothing by itself: a dialog whose queue is
// empty is unexpected. It is recorded in `unexpected`, answered the cautious
// way (Cancel/No, cancelled input, no file, no printer), and reported to
// `onUnexpected`; without a handler the test program stops at once with the
// dialog's text, so a question the test never expected cannot pass unnoticed.
// A test that means "Yes" queues it.
class ScriptedDialogs : public DialogService {
public:
    QList<ShownDialog> shown;
    QList<MsgResult> messageAnswers;
    // An input answer replaces the proposed text; kCancel cancels the box and
    // kProposed takes the proposed text as it stands.
    QStringList inputAnswers;
    static inline const QString kCancel = QStringLiteral("\x01");
    static inline const QString kProposed = QStringLiteral("\x02");
    QStringList fileAnswers;       // for open, save and folder
    QList<bool> printAnswers;
    // Compatibility: one answer for every print dialog of the test.
    std::optional<bool> printAnswer;
    // The printer chosen when a print dialog is answered true (empty: none).
    QString printerAnswer;

    QStringList unexpected;        // the dialogs that found an empty queue
    std::function<void(const QString &)> onUnexpected;

    MsgResult message(QWidget *, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      MsgDefault standaard) override;
    bool input(QWidget *, const QString &prompt, const QString &title, QString &value) override;
    QString openFile(QWidget *, const QString &title, const QString &, const QString &) override;
    QString saveFile(QWidget *, const QString &title, const QString &, const QString &) override;
    QString folder(QWidget *, const QString &title, const QString &) override;
    bool printSetup(QWidget *, const QString &title = QString()) override;
    // Recorded as kind "uitkomst"; it asks nothing, so it needs no answer.
    void uitkomst(QWidget *, const QString &tekst) override;
    void uitkomstWissen() override;
    // The line a command said last, while it stands on screen (empty once
    // it was wiped).
    QString uitkomstOpScherm;

    // The lines of what commands wrote (uitkomst), in order.
    QStringList uitkomsten() const;
    // The texts of all message boxes shown, in order.
    QStringList messages() const;
    bool sawMessage(const QString &fragment) const;

private:
    void unexpectedDialog(const QString &kind, const QString &title, const QString &text);
};

} // namespace qor
