/*
 * Runs a Python script as a child process that prints the cells of sheet1.xml as one JSON object,
 * and parses that output into the result.
 */
#include "platform/support_xlsx.h"

#include <QJsonDocument>
#include <QProcess>

namespace qortest {

QJsonObject xlsxCellen(const QString &pad)
{
    // A cell of type "s" holds only an index into the shared strings, whose text may be split over
    // several runs and is joined first.
    const char *script = R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
cells = {}
for c in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter('{%s}c' % ns['m']):
    v = c.find('m:v', ns)
    f = c.find('m:f', ns)
    value = v.text if v is not None else ''
    if c.get('t') == 's':
        value = shared[int(value)]
    if f is not None:
        value = '=' + f.text + '|' + value
    cells[c.get('r')] = value
print(json.dumps(cells))
)PY";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), pad});
    p.waitForFinished(30000);
    // Without output, as when python3 cannot start, parsing yields an empty object.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}


} // namespace qortest
