// SPDX-License-Identifier: GPL-3.0-or-later
#include "Language.h"

#include "IniFile.h"
#include "TranslationTarget.h"
#include "system/DataFile.h"
#include "store/NameFolding.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QDir>
#include <QFileInfo>

// The replacements run in that order on the whole text, each over the result of the one before, so
// an escape the file writes is turned into its character before "\\" is collapsed.
QString unescapeText(QString text)
{
    text.replace(QLatin1String("\\r"), QStringLiteral("\r"));
    text.replace(QLatin1String("\\f"), QStringLiteral("\n"));
    text.replace(QLatin1String("\\\\"), QStringLiteral("\\"));
    return text;
}

QString withBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
}

Language::Language(QStringList folders, QString sharedFolder)
    : folders_(std::move(folders))
    , sharedFolder_(std::move(sharedFolder))
{
}

QStringList Language::programFolders(const QString &dataFolder)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The macro is a string literal joined to "/" at compile time, so the third folder is a path
    // relative to the executable's folder; find searches these folders in this order, so a data
    // folder file wins over the program's own.
    return {dataFolder, programFolder, programFolder + QStringLiteral("/" DIALMETER_SHARE_FROM_BIN)};
}

bool Language::selectStored(const SettingsStore &store)
{
    const QString name = store.value(SettingsStore::LocalMachine, schema::options::language.path);
    // A stored name equal to SettingsStore::ErrorText is never tried as a language name.
    if (name != SettingsStore::ErrorText && select(name))
        return true;
    // French, from its file when there is one, else the built-in texts: never
    // the texts of a language no longer chosen, nor the holders' placeholders
    // while a French file is at hand.
    if (select(DefaultName))
        return true;
    // With no usable French file either, the built-in texts take over: name() then gives
    // DefaultName and text() gives each built-in text.
    languageFile_.clear();
    return false;
}

std::optional<Language::Found> Language::find(const QString &name) const
{
    // A name is a file name in the "lang" folders, never a path out of them.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")) || name.contains(QChar(0)))
        return std::nullopt;
    // foldName gives the form names are compared in: a directory entry whose base name folds to
    // the same as the wanted name is tried too, as "english" finds English.lang.
    const QString wanted = foldName(name);
    for (const QString &folder : folders_) {
        const QDir lang(QDir(folder).filePath(QStringLiteral("lang")));
        // The exact spelling comes first; the `entry != candidates.front()` test keeps it from
        // being tried a second time from the directory listing.
        QStringList candidates{name + QStringLiteral(".lang")};
        // The suffix is tested here: a name filter would start the regular
        // expression engine (half a megabyte more of memory) for it.
        for (const QString &entry : lang.entryList(QDir::Files, QDir::Name))
            if (entry.endsWith(QStringLiteral(".lang"), Qt::CaseInsensitive) && entry != candidates.front()
                && foldName(QFileInfo(entry).completeBaseName()) == wanted)
                candidates << entry;
        // A candidate that cannot be opened, or an untrusted one of the shared folder, is passed
        // over and the error dropped; the next candidate, then the next folder, is tried.
        for (const QString &candidate : candidates) {
            const QString path = lang.filePath(candidate);
            QFile file(path);
            QString error;
            // The folder is shared only when its string equals sharedFolder_ exactly; an empty
            // sharedFolder_ makes no folder shared.
            const bool shared = !sharedFolder_.isEmpty() && folder == sharedFolder_;
            if (openLanguageFile(file, shared, &error))
                return Found{path, shared};
        }
    }
    return std::nullopt;
}

bool Language::exists(const QString &name) const
{
    return find(name).has_value();
}

bool Language::select(const QString &name)
{
    // Unlike an unknown name, which keeps the file in force, an empty one drops it.
    if (name.isEmpty()) {
        languageFile_.clear();
        return false;
    }
    const auto found = find(name);
    if (!found)
        return false;
    // Path and shared flag are kept together so that load applies the same trust test that find
    // applied.
    languageFile_ = found->path;
    languageFileShared_ = found->shared;
    return true;
}

QString Language::name() const
{
    return languageFile_.isEmpty() ? DefaultName : QFileInfo(languageFile_).completeBaseName();
}

QString Language::locale() const
{
    // "fr" also comes back when the file lacks the key or gives it empty.
    return text(QStringLiteral("Language"), QStringLiteral("Locale"), QStringLiteral("fr")).trimmed();
}

bool Language::openLanguageFile(QFile &file, bool shared, QString *error)
{
    if (!datafile::open(file, QIODevice::ReadOnly, error))
        return false;
    // A file outside the shared folder only has to open; a shared one must also pass
    // datafile::isTrusted.
    if (!shared || datafile::isTrusted(file))
        return true;
    *error = QStringLiteral("%1 : d'autres utilisateurs peuvent modifier ce fichier, il n'est pas utilisé")
                 .arg(file.fileName());
    file.close();
    return false;
}

bool Language::load(IniFile &ini, QString *error) const
{
    // A file removed since it was chosen gives nothing, as an empty one would.
    QFile file(languageFile_);
    // Tested before opening so that a deleted file reads as an empty ini without an error.
    if (!file.exists()) {
        ini.parse({});
        return true;
    }
    // The trust test is made again at each load, since the file may have changed after it was
    // selected.
    return openLanguageFile(file, languageFileShared_, error) && ini.load(file, error);
}

QString Language::message(const QString &key, const QString &builtIn) const
{
    return text(QStringLiteral("Messages"), key, builtIn);
}

QString Language::word(const QString &holder) const
{
    // words gives one entry per holder, so the first entry is always there.
    return words({holder}).constFirst();
}

QStringList Language::words(const QStringList &holders) const
{
    static const QHash<QString, QString> builtIn{
        {QStringLiteral("Déconnecté"), QStringLiteral("Déconnecté")},
        {QStringLiteral("ConnectéC"), QStringLiteral("Connecté")},
        {QStringLiteral("PasConnecté"), QStringLiteral("Aucune connexion en cours")},
        {QStringLiteral("Depuis"), QStringLiteral("Connecté depuis")},
        {QStringLiteral("Déconnexion"), QStringLiteral("Déconnexion")},
        {QStringLiteral("Connexion"), QStringLiteral("Connexion")},
    };
    IniFile file;
    QString error;
    // One reading serves every holder; a file that cannot be read leaves every holder with its
    // built-in word, its error dropped.
    const bool read = !languageFile_.isEmpty() && load(file, &error);
    QStringList found;
    for (const QString &holder : holders) {
        // The word lives in section "reg" under the holder's name followed by "_Caption": "Depuis"
        // looks up "Depuis_Caption".
        const QString caption = read ? file.value(holder + QStringLiteral("_Caption"), {}, QStringLiteral("reg")) : QString();
        // A holder neither the file nor the built-in table knows comes back as itself.
        found << (caption.isEmpty() ? builtIn.value(holder, holder) : unescapeText(caption));
    }
    return found;
}

QString Language::text(const QString &section, const QString &key, const QString &builtIn) const
{
    if (languageFile_.isEmpty())
        return builtIn;
    IniFile file;
    QString error;
    // Each call reads and parses the whole file again.
    if (!load(file, &error))
        return builtIn;
    const QString text = file.value(key, {}, section);
    return text.isEmpty() ? builtIn : unescapeText(text);
}

namespace {

// The key of a control's caption or text: "_1" and so on after the suffix for
// array elements other than the first.
QString keyFor(const TranslationTarget &window, int control, const char *property)
{
    // For a control "Label1" with index 2 and "_Caption", the key is "Label1_Caption_2"; with
    // index 0 it is "Label1_Caption".
    QString key = window.controlName(control) + QLatin1String(property);
    const int index = window.controlIndex(control);
    if (index != 0)
        key += QLatin1Char('_') + QString::number(index);
    return key;
}

} // namespace

void Language::apply(const QList<TranslationTarget *> &windows) const
{
    if (languageFile_.isEmpty())
        return;
    IniFile file;
    QString error;
    if (!load(file, &error)) {
        if (onError_)
            onError_(QStringLiteral("ERREUR INIProfileRead ") + error);
        return;
    }
    for (TranslationTarget *window : windows) {
        const QString section = window->windowName();
        // Every key is looked up in the section named after the window, in the file read once
        // above.
        const auto replacement = [&](const QString &key) { return file.value(key, {}, section); };

        if (const QString caption = replacement(QStringLiteral("Caption")); !caption.isEmpty())
            window->setCaption(unescapeText(caption));
        for (int i = 0; i < window->controlCount(); ++i) {
            // Only a control that has a caption and a non-empty one gets the file's caption; one
            // without a caption keeps it even when the file has the key.
            if (const auto caption = window->controlCaption(i); caption && !caption->isEmpty()) {
                if (const QString text = replacement(keyFor(*window, i, "_Caption")); !text.isEmpty())
                    window->setControlCaption(i, unescapeText(text));
            }
            // The same rule for texts: a missing or empty text is never filled from the file.
            if (const auto text = window->controlText(i); text && !text->isEmpty()) {
                if (const QString value = replacement(keyFor(*window, i, "_Text")); !value.isEmpty())
                    window->setControlText(i, unescapeText(value));
            }
        }
    }
}
