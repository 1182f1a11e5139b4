// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalViewer.h"

#include "Journal.h"
#include "JournalModel.h"
#include "catalogue/DesignedNames.h"
#include "language/Language.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QLocale>
#include <QPushButton>

JournalViewer::JournalViewer(const Journal &journal, const Language &language)
    : CatalogueWindow(catalogue::journalViewer())
    , journal_(journal)
    , language_(language)
    , model_(new JournalModel(this))
{
    entryList()->setModel(model_);
    connect(okButton(), &QPushButton::clicked, this, &QWidget::hide);
    connect(eraseButton(), &QPushButton::clicked, this, &JournalViewer::clearJournal);
}

JournalViewer::~JournalViewer() = default;

QListView *JournalViewer::entryList() const { return control<QListView>(designed::journalViewer::entryList); }
QPushButton *JournalViewer::okButton() const { return control<QPushButton>(designed::journalViewer::okButton); }
QPushButton *JournalViewer::eraseButton() const { return control<QPushButton>(designed::journalViewer::eraseButton); }

void JournalViewer::loadJournal()
{
    language_.apply({this});
    // The file is remembered so that clearJournal erases the file whose lines are listed, even
    // when the clock's year has changed since the viewer was loaded.
    shownFile_ = journal_.currentFile();
    // completeBaseName drops the extension, so "2006.txt" gives the caption year "2006".
    setWindowTitle(QStringLiteral("   Journal des connexions -  ") + QFileInfo(shownFile_).completeBaseName());
    shownPrivateFile_ = journal_.privateFile();
    JournalItems items = JournalItems::read(shownFile_, shownPrivateFile_);
    QString notice;
    // A read error wins over a cut: at most one notice is passed to the model.
    if (!items.error().isEmpty()) {
        notice = language_
                     .message(QStringLiteral("JournalNotRead"), QStringLiteral("Le journal n'a pas pu être lu : %1"))
                     .arg(items.error());
    } else if (items.cut()) {
        notice = language_
                     .message(QStringLiteral("JournalCut"),
                              QStringLiteral("Le journal est trop long pour être affiché en entier : seuls ses %1 "
                                             "premiers éléments sont listés."))
                     .arg(QLocale().toString(items.count()));
    }
    model_->setItems(std::move(items), notice);
}

void JournalViewer::reload()
{
    loadJournal();
    show();
    raise();
    activateWindow();
}

void JournalViewer::clearJournal()
{
    QString notice;
    // Only the data folder's file decides success; whether the private file was removed is not
    // checked.
    const bool erased = journal_.erase(shownFile_);
    // The lines kept aside for this year go with the journal they belong to.
    if (!shownPrivateFile_.isEmpty())
        QFile::remove(shownPrivateFile_);
    if (!erased) {
        notice = language_
                     .message(QStringLiteral("JournalNotErased"),
                              QStringLiteral("Le journal n'a pas pu être effacé : %1"))
                     .arg(journal_.lastError());
    }
    // The list is emptied whether or not erasing worked; on failure it is given the notice with
    // the journal's last error.
    model_->setItems({}, notice);
}

int JournalViewer::rows() const
{
    return model_->rowCount();
}

QString JournalViewer::row(int index) const
{
    // The text comes from the model's display data, the same text the list shows.
    return model_->data(model_->index(index)).toString();
}

void JournalViewer::closeEvent(QCloseEvent *event)
{
    // Ignoring the close keeps the window and its model alive; it is only hidden, and reload shows
    // it again.
    event->ignore();
    hide();
}
