#pragma once
// The window `kamp_autm`: the automatic championship schema of the
// organisation (which race counts for which championship when the results
// run computes the championships itself) and the two settings that switch
// the automatic calculation and its printing on. Opened from the
// championship window ("Automatisch berekenen").

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QCheckBox;
class QLabel;

namespace qor {

class GridView;

class KampAutm : public QorDialog {
    Q_OBJECT
public:
    // `vskamp` is the championship table of organisation code `org`.
    KampAutm(const QString &org, const Grid &vskamp, QWidget *parent = nullptr);

    Grid &VSautm() { return m_grid; }
    GridView *view() const { return m_view; }
    bool gewijzigd() const { return m_gewijzigd; }

    void Command1_Click();   // "Klaar / OK"
    void Command2_Click();   // "Schema printen"
    void Command3_Click();   // "Schema vullen"
    void Command4_Click();   // "Schema wissen"

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void naarCel(int row, int col);
    void editmodus();
    void afsluiten();
    // The two settings and the schema; a failure is named.
    [[nodiscard]] bool opslaan();

    QString m_org;
    const Grid &m_kamp;
    Grid m_grid;
    GridView *m_view = nullptr;
    QLabel *m_label1 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    bool m_gewijzigd = false;
    bool m_afgesloten = false;
};

} // namespace qor
