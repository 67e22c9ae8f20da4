// The mail and FTP settings on a desktop where no keyring runs at all.

#include "exchange/support_geheimen.h"

#include <QTest>

class TestGeenSleutelbos : public QObject {
    Q_OBJECT
private slots:
    void settingsSavedWholePasswordsAskedWhenNeeded()
    {
        qortest::instellingenZonderSleutelbos(qortest::Sleutelbosdaemon::Soort::Geen);
    }
};

QTEST_MAIN(TestGeenSleutelbos)
#include "tst_gui_geensleutelbos.moc"
