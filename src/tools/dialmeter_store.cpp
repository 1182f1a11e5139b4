// SPDX-License-Identifier: GPL-3.0-or-later
// dialmeter-store: reads and edits the meter's settings store, safely while the
// meter runs. Paths are written as the meter writes them, below HKEY_LOCAL_MACHINE
// unless they start with a root prefix (HKCU\...).

#include "InertText.h"
#include "system/DataFolder.h"
#include "store/RegistryName.h"
#include "store/SqliteStoreBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

// The root number used when a path names no root, and the one display leaves unprefixed.
constexpr int kLocalMachine = 2;

// Usage goes to standard error with exit status 2, the same status as other failures to run.
int usage()
{
    std::fputs("usage: dialmeter-store get PATH\n"
               "       dialmeter-store set PATH TEXT\n"
               "       dialmeter-store delete PATH      (a trailing \\ deletes the key with its values)\n"
               "       dialmeter-store list [PATH]\n"
               "PATH is below HKEY_LOCAL_MACHINE unless it starts with a root (HKCU\\...),\n"
               "for example 'SOFTWARE\\Dialmeter\\Options\\Raz'.\n",
               stderr);
    return 2;
}

int fail(const QString &message, int code)
{
    std::fprintf(stderr, "dialmeter-store: %s\n", qPrintable(message));
    return code;
}

// A path as the meter writes it, with HKEY_LOCAL_MACHINE as the default root.
RegistryName nameOf(const QString &path)
{
    // A path with a root prefix parses as it stands; any other is parsed again with the local
    // machine prefix put in front.
    if (const auto name = RegistryName::parse(path))
        return *name;
    return *RegistryName::parse(RegistryName::prefixOf(kLocalMachine) + path);
}

// How the meter itself would spell a value's path.
QString display(const StoreBackend::Value &value)
{
    // The inverse of nameOf: local machine values print without a prefix, e.g. key A\B and value C
    // show as A\B\C, and an empty key shows just the value's name.
    QString text = value.root == kLocalMachine ? QString() : RegistryName::prefixOf(value.root);
    if (!value.key.empty())
        text += QString::fromStdString(value.key) + QLatin1Char('\\');
    return text + QString::fromStdString(value.name);
}

void print(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program's own name, so args[0] is the command.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.at(0);
    const bool writes = command == QLatin1String("set") || command == QLatin1String("delete");
    // Argument counts include the command: set takes 3, get and delete 2, and list (-1) takes 1 or
    // 2; an unknown command fails the contains test.
    const int expected = command == QLatin1String("set") ? 3 : command == QLatin1String("list") ? -1 : 2;
    if ((expected > 0 && args.size() != expected) || (expected < 0 && args.size() > 2)
        || !QStringList{"get", "set", "delete", "list"}.contains(command))
        return usage();

    const QString file = datafolder::storeFile(datafolder::resolve());
    SqliteStoreBackend store;
    QString notice, error;
    // A read-only command never creates the folder or the store.
    if (!writes) {
        // Reading creates, changes and sets aside nothing.
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
            if (command == QLatin1String("get"))
                return fail(QStringLiteral("no value %1 (no store at %2)").arg(args.at(1), file), 1);
            // A list with no store lists nothing and succeeds; get fails with status 1.
            return 0;
        }
        if (!store.openReadOnly(file, &error))
            return fail(QStringLiteral("cannot read the store: %1").arg(error), 2);
    } else {
        // set and delete create the store's folder first, since open cannot make a file in a
        // missing folder.
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            return fail(QStringLiteral("cannot create the folder of %1").arg(file), 2);
        if (!store.open(file, &notice, &error))
            return fail(error, 2);
        // A notice from open is printed as a warning with status 0, and the command still runs.
        if (!notice.isEmpty())
            fail(notice, 0);
    }

    // args.value gives an empty string for a list without a path, where at() would fail.
    const RegistryName name = nameOf(args.value(1));
    const std::string key = name.key.toStdString();
    const std::string value = name.value.toStdString();

    if (command == QLatin1String("get")) {
        const auto text = store.read(name.root, key, value);
        // A missing value is status 1, distinct from status 2 for a store that cannot be used.
        if (!text)
            return fail(QStringLiteral("no value %1").arg(args.at(1)), 1);
        // A script gets the text as stored; a terminal, one that commands it
        // nothing.
        const QString shown = QString::fromStdString(*text);
        print((::isatty(STDOUT_FILENO) ? inerttext::forTerminal(shown) : shown) + QLatin1Char('\n'));
        return 0;
    }
    if (command == QLatin1String("set")) {
        std::string reason;
        // The text is stored exactly as typed on the command line.
        if (!store.write(name.root, key, value, args.at(2).toStdString(), &reason))
            return fail(QStringLiteral("cannot write %1: %2").arg(args.at(1), QString::fromStdString(reason)), 2);
        return 0;
    }
    if (command == QLatin1String("delete")) {
        if (name.namesKey) {
            // A key path with an empty key (a bare root) is refused, and so is a key that does not
            // exist, both with status 1 before anything is removed.
            if (name.key.isEmpty() || !store.keyExists(name.root, key))
                return fail(QStringLiteral("no key %1").arg(args.at(1)), 1);
        } else if (!store.read(name.root, key, value)) {
            return fail(QStringLiteral("no value %1").arg(args.at(1)), 1);
        }
        std::string reason;
        // A trailing backslash removes the key with all its values; otherwise only the one value
        // goes.
        const bool removed = name.namesKey ? store.removeKey(name.root, key, &reason)
                                           : store.removeValue(name.root, key, value, &reason);
        if (!removed)
            return fail(QStringLiteral("cannot delete %1: %2").arg(args.at(1), QString::fromStdString(reason)), 2);
        return 0;
    }

    // list: every value below a key; with no path, below every root.
    QString under = args.value(1);
    // A trailing backslash is added so nameOf reads the path as a key, e.g. SOFTWARE\Dialmeter
    // becomes SOFTWARE\Dialmeter\.
    if (!under.isEmpty() && !under.endsWith(QLatin1Char('\\')))
        under += QLatin1Char('\\');
    std::vector<StoreBackend::Value> values;
    // Roots 0 to 4 in turn; with a path, only the root that nameOf finds for it is listed, and
    // without one each root is listed from its top.
    for (int root = 0; root <= 4; ++root) {
        if (!under.isEmpty() && root != nameOf(under).root)
            continue;
        const auto found = store.list(root, under.isEmpty() ? std::string() : nameOf(under).key.toStdString());
        values.insert(values.end(), found.begin(), found.end());
    }
    // Path and text both pass through forTerminal whether or not the output is a terminal, unlike
    // get.
    for (const auto &entry : values)
        print(inerttext::forTerminal(display(entry)) + QLatin1Char('\t')
              + inerttext::forTerminal(QString::fromStdString(entry.text)) + QLatin1Char('\n'));
    return 0;
}
