/*
 * Puts the program in a known state for a keyboard test and takes it down again. opzetten fills
 * objects the caller owns, and druk then works the buttons of the window under test. opruimen
 * detaches the dialog service, resets the shared values and drops the folder, while the dialogs
 * and the grid stay with the caller.
 */
#include "clocks/support_koppelvenster.h"

#include "core/shared.h"
#include "core/stores.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"

#include <QPushButton>
#include <QTest>

namespace qortest::koppelvenster {

void opzetten(std::unique_ptr<ProgramFolder> &folder, std::shared_ptr<qor::ScriptedDialogs> &dialogs,
              std::unique_ptr<qor::Grid> &leden)
{
    const QString jansen = QStringLiteral("12345678");
    folder = std::make_unique<ProgramFolder>();
    freshProgram(*folder);
    qor::resetShared();
    dialogs = std::make_shared<qor::ScriptedDialogs>();
    qor::setDialogService(dialogs);
    qor::openbasisbestanden();
    lid(jansen, "JANSEN", "1234");
    hokring("24", "8172635", jansen);
    hokring("22", "1111111", jansen);
    leden = std::make_unique<qor::Grid>();
    leden->setCols(25);
    leden->setRows(2);
    leden->setTextMatrix(1, 1, jansen);
    leden->setTextMatrix(1, 2, "JANSEN");
    leden->setCurrent(1, 1);
}

void opruimen(std::unique_ptr<ProgramFolder> &folder)
{
    qor::setDialogService(nullptr);
    qor::resetShared();
    folder.reset();
}

void druk(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(naam);
    // QVERIFY2 returns from druk alone, so after a missing button the calling test runs on unless
    // it checks for the failure itself.
    QVERIFY2(b, naam);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

} // namespace qortest::koppelvenster
