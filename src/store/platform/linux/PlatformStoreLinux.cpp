// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/PlatformStore.h"

#include "system/DataFolder.h"
#include "store/SqliteStoreBackend.h"

std::unique_ptr<StoreBackend> openPlatformStore(const std::string &dataFolder, std::string *notice, std::string *error)
{
    auto store = std::make_unique<SqliteStoreBackend>();
    // The meter's windows wait on a store that another program holds for a
    // moment only: what it cannot do now it does at a later tick.
    store->setPatience(200);
    QString noticeText, errorText;
    const bool opened = store->open(datafolder::storeFile(QString::fromStdString(dataFolder)), &noticeText, &errorText);
    *notice = noticeText.toStdString();
    *error = errorText.toStdString();
    if (!opened)
        return nullptr;
    return store;
}
