/*
 * Gives a random test its own program environment and reads back what was left on disk. beginnen()
 * saves the restart hooks before replacing them and eindigen() restores them, so the two go in
 * pairs. The two readers load into objects of their own, not into those of a window.
 */
#include "app/support_willekeurigbasis.h"

#include "coresupport.h"
#include "platform/grid.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/windows/dialogs.h"

#include <QFileInfo>

namespace qortest::willekeurig {

void Proefbasis::beginnen()
{
    m_folder = std::make_unique<ProgramFolder>();
    qortest::resetProgramState();
    qortest::freshProgram(*m_folder);
    qor::setDialogService(nullptr);   // the real message boxes
    m_seam = qor::restartSeam();
    qor::restartSeam().start = [](const QString &, const QStringList &) { return true; };
    qor::restartSeam().quit = [] {};
    qortest::vangGeopend(m_geopend);
}

void Proefbasis::eindigen()
{
    qor::restartSeam() = m_seam;
    qor::setDialogService(nullptr);
    qortest::resetProgramState();
    // Last, so that the folder still exists during the reset above.
    m_folder.reset();
}

QString Proefbasis::pad(const QString &relatief) const
{
    return m_folder->file(relatief);
}

QStringList gridbestand(const QString &pad, int vanafRij)
{
    if (!QFileInfo::exists(pad))
        return {};
    qor::Grid g;
    if (!g.loadGrid(pad, qor::GridSave::WithLayout))
        return {QStringLiteral("(onleesbaar)")};
    QStringList uit;
    // A start row at or past the end gives an empty list, as a missing file does.
    for (int r = vanafRij; r < g.rows(); ++r) {
        QStringList cellen;
        // Cells are trimmed, so padding makes no difference: "A " and "" become "A|".
        for (int c = 0; c < g.cols(); ++c)
            cellen << g.textMatrix(r, c).trimmed();
        uit << cellen.join(QLatin1Char('|'));
    }
    return uit;
}

} // namespace qortest::willekeurig

namespace qortest::willekeurig {

void winkelLezen(const QString &basis, const qor::RecordDefinition &record,
                 const std::function<void(qor::RecordStore &)> &lees)
{
    qor::RecordStore winkel;
    // Here `lees` is not called; a caller that must know has to note in it that it ran.
    if (!qor::openStore(winkel, basis, record))
        return;
    lees(winkel);
    (void)winkel.close();
}

} // namespace qortest::willekeurig
