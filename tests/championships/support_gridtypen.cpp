#include "support_gridtypen.h"

#include "platform/windows/gridview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace qortest {

// Edits a cell of a view as the user does: open the editor, type or pick,
// and press Enter.
void typeIn(qor::GridView *view, int row, int col, const QString &text)
{
    const QModelIndex cell = view->indexOf(row, col);
    view->setCurrentIndex(cell);
    view->edit(cell);
    // Editors closed before linger, hidden, until they are deleted.
    QComboBox *combo = nullptr;
    for (auto *c : view->findChildren<QComboBox *>("gridCombo"))
        if (c->isVisible())
            combo = c;
    QLineEdit *edit = nullptr;
    for (auto *e : view->findChildren<QLineEdit *>("gridEdit"))
        if (e->isVisible())
            edit = e;
    if (combo) {
        const int i = combo->findText(text);
        if (i >= 0) {
            combo->setCurrentIndex(i);
        } else {
            QVERIFY(combo->isEditable());
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), text);
        }
        // The choice is confirmed with Enter, as the user confirms it.
        QTest::keyClick(combo, Qt::Key_Return);
    } else {
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
}

} // namespace qortest
