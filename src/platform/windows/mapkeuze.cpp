/*
 * Ties a folder box, a browse button and a file list together. A change of the folder text, typed
 * or set by code, runs vernieuwen(), which reads the folder afresh with the patterns in
 * m_patronen. The chosen file's path is built from the box and the list, so a change of folder,
 * which empties the list, drops the choice too.
 */
#include "platform/windows/mapkeuze.h"

#include "platform/windows/dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace qor {

MapKeuze::MapKeuze(QWidget *window, const QString &bladerTekst)
    : QObject(window)
    , m_map(new QLineEdit(window))
    , m_bladeren(new QPushButton(bladerTekst, window))
    , m_bestanden(new QListWidget(window))
{
    m_map->setObjectName(QStringLiteral("Dir1"));
    m_bladeren->setObjectName(QStringLiteral("Drive1"));
    m_bladeren->setAutoDefault(false);
    m_bestanden->setObjectName(QStringLiteral("File1"));
    connect(m_map, &QLineEdit::textChanged, this, &MapKeuze::vernieuwen);
    connect(m_bladeren, &QPushButton::clicked, this, [this, window] {
        const QString gekozen = dialogs().folder(window, QStringLiteral("Map kiezen"), map());
        if (!gekozen.isEmpty())
            setMap(gekozen);
    });
}

QString MapKeuze::map() const
{
    return m_map->text().trimmed();
}

void MapKeuze::setMap(const QString &map)
{
    // QLineEdit sends textChanged only for a different text, so setting the same folder again must
    // refresh the list here.
    if (m_map->text() == map)
        vernieuwen();
    else
        m_map->setText(map);   // textChanged refreshes the list
}

void MapKeuze::setPatronen(const QStringList &patronen)
{
    m_patronen = patronen;
    vernieuwen();
}

void MapKeuze::vernieuwen()
{
    m_bestanden->clear();
    if (map().isEmpty())
        return;
    const QDir dir(map());
    if (!dir.exists())
        return;
    QDir gefilterd(dir.path(), QString(), QDir::Name | QDir::IgnoreCase, QDir::Files);
    gefilterd.setNameFilters(m_patronen);
    m_bestanden->addItems(gefilterd.entryList());
}

QString MapKeuze::gekozenBestand() const
{
    const QListWidgetItem *item = m_bestanden->currentItem();
    // The current item can be left unselected, and then counts as no choice.
    if (!item || !item->isSelected())
        return QString();
    return QDir(map()).filePath(item->text());
}

} // namespace qor
