#pragma once
// Where the program keeps its files. Every data file lives in or below the
// program folder; the old fixed work folders "c:\temp" and "c:\temp\klassering"
// map to folders of the installation.

#include <QString>

namespace qor::paths {

// The default program folder: $QOR_PROGRAMMAPAD when set, else the folder of
// the executable. No closing separator.
QString defaultProgramFolder();

// The folder that stands for "c:\temp": $QOR_WORKDIR when set, else
// <system temp>/qor2000-<user>. Created on demand by the caller.
QString workFolder();
// "c:\temp\klassering".
QString classificationFolder();

// Joins a folder and a relative name written either way ("\vluchten\x.grd" or
// "vluchten/x.grd"): backslashes become '/', exactly one separator between.
QString join(const QString &folder, const QString &relative);

// An existing file whose name differs only in letter case from `path` (the
// files come from an installation where case did not matter); `path` itself
// when it exists or when nothing matches.
QString existingNoCase(const QString &path);

// True when `name` can safely be used as one part of a file name: not empty,
// no path separators, no "..", no wildcard, no control characters.
bool isSafeFileNamePart(const QString &name);
// True when `path` names a file below a folder as a file of the program's
// own (a list of what to put back) names it: parts joined by "/", none of
// them empty, "." or "..", no backslash, no control character, not absolute.
bool isRelativeBelow(const QString &path);

} // namespace qor::paths
