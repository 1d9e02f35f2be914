/*
 * Prints topics of a folder, or the list of their names, through one TPrintout per job. Print All
 * and Print Selected gather list indices, ask for a title and page-break choice where needed, and
 * meet in printTopicsWith, which calls printTopic for each index. The name list has its own
 * shorter loop. Names, titles and topic texts are held in the ANSI code page and converted to
 * QString just before they reach the printout. Once a printout exists, each path leaves through
 * Close, whose result is returned.
 */
#include "print/topic_printing.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "folder/folder_document.h"
#include "folder/topic_text_store.h"
#include "platform/dialog_service.h"
#include "print/folder_print_font.h"
#include "print/printout.h"
#include "print/text_printing.h"

namespace tarn {
namespace {

constexpr std::uint16_t textPrintSelectedTopics = 60;
constexpr const char* printAllCaption = "Print All Topics";

QString fromAnsi(std::string_view ansi) {
    return QString::fromStdString(ansiToUtf8(ansi));
}

bool handInEditorTexts(TFolderDocument& folder) {
    const auto& handIn = folder.hooks().handInEditorTexts;
    // Without a hook there is nothing to hand in and printing goes on; a hook that returns false
    // stops it.
    return !handIn || handIn();
}

// One topic: the footer becomes its name, the name in the title font, the lines after
// the title, the contents entry, the text line by line, the lines before the next title.
bool printTopic(TPrintout& printout, TFolderDocument& folder, TFolderTextSequence& texts,
                int index) {
    const VTopic* key = folder.topics().keyAt(index);
    if (!key || !key->info)
        return true;
    const QString name = fromAnsi(key->name());
    const TPrintingOptions& options = printout.options();
    printout.SetPageFooter(name);
    printout.setNextLineBold();
    // The chain stops at the first failure, so a title that did not print leaves no contents
    // entry.
    if (!printout.PrintTitleLine(name) || !printout.PrintBlankLines(options.linesAfterTitle) ||
        !printout.AddContentsEntry(name))
        return false;
    std::string_view ansi;
    if (!texts.view(*key->info, ansi))
        return false;
    if (!printTextLines(printout, fromAnsi(ansi)))
        return false;
    return printout.PrintBlankLines(options.linesBeforeTitle);
}

} // namespace

std::vector<int> printableTopics(TFolderDocument& folder) {
    std::vector<int> indices;
    TTopicDictionary& topics = folder.topics();
    for (int i = 0; i < topics.listCount(); ++i)
        if (const VTopic* key = topics.keyAt(i); key && !key->name().starts_with("~~"))
            indices.push_back(i);
    return indices;
}

std::string proposedPrintTitle(TFolderDocument& document) {
    if (!document.header().printTitle.empty())
        return document.header().printTitle.str();
    if (!document.header().folderTitle.empty())
        return document.header().folderTitle.str();
    // The file name is UTF-8, unlike the two header titles, and is converted so that callers get
    // one encoding.
    return document.fileName().empty() ? std::string(TFolderDocument::untitledName)
                                       : utf8ToAnsi(document.fileName());
}

bool askTopicPrintChoice(TFolderDocument& folder, bool selected, TopicPrintChoice& choice) {
    TFolderHeader& header = folder.header();
    DialogRequest request;
    request.resource = printoptions::resource;
    request.title = selected ? loadText(textPrintSelectedTopics) : printAllCaption;
    const std::string proposed = proposedPrintTitle(folder);
    request.fields[printoptions::titleControl] = ansiToUtf8(proposed);
    request.fields[printoptions::pageBreakControl] = header.printPageBreak ? "1" : "0";
    const DialogResult answer = runDialog(request);
    if (answer.endCode != 1)
        return false;
    const QString title =
        QString::fromStdString(dialogField(answer.fields, printoptions::titleControl));
    // The limit counts QString characters before the conversion, not UTF-8 bytes: 80 letters "ä"
    // take 160 bytes in UTF-8 but are kept whole.
    choice.title = utf8ToAnsi(title.left(printoptions::titleLimit).toStdString());
    choice.pageBreak = dialogField(answer.fields, printoptions::pageBreakControl) == "1";
    // The comparison is with the proposal, not with the stored print title. Accepting a title that
    // came from the file name therefore leaves the folder unmodified, while changing just the page
    // break also stores that title, which is then proposed first.
    if (choice.title != proposed || choice.pageBreak != (header.printPageBreak != 0)) {
        header.printTitle.assign(choice.title);
        header.printPageBreak = choice.pageBreak ? 1 : 0;
        folder.setModified();
    }
    return true;
}

bool printTopicsWith(TFolderDocument& folder, const std::vector<int>& indices,
                     const TopicPrintChoice* choice, const TopicPrintJob& job) {
    // The editors hand in their texts before the text sequence below is opened, so that the topics
    // are read after that step.
    if (indices.empty() || !handInEditorTexts(folder))
        return false;
    // Without a choice, a single topic lends its name as the title; several topics get an empty
    // one.
    const VTopic* only =
        indices.size() == 1 && !choice ? folder.topics().keyAt(indices[0]) : nullptr;
    const QString title = choice ? fromAnsi(choice->title)
                          : only ? fromAnsi(only->name())
                                 : QString();
    TPrintout printout(job.parent, title, false, job.font, job.tabSize);
    if (choice)
        printout.SetPageHeader(title);
    // This footer holds until printTopic sets the first topic's name.
    printout.SetPageFooter(QStringLiteral(" "));
    if (!printout.StartPrinting())
        return printout.Close();
    const TPrintingOptions& options = printout.options();
    TFolderTextSequence texts(folder.folderFile(), folder.fileName());
    bool first = true;
    for (int index : indices) {
        // With page breaks the first topic uses the page already begun and each later one starts a
        // new page. Otherwise room is kept for the title line, the lines after it and the first
        // text lines: keepLines 3, spacing 2 and linesAfterTitle 1 ask for 3 * 2 + 1 + 1 = 8
        // lines.
        const bool room = choice && choice->pageBreak
                              ? first || printout.NewPage()
                              : printout.EnsureRoom(options.keepLines * options.spacing +
                                                    options.linesAfterTitle + 1);
        if (!room || !printTopic(printout, folder, texts, index))
            return printout.Close();
        first = false;
    }
    // The contents table belongs to printouts with a choice. If it fails, FinishPrinting is
    // skipped and Close gives the result.
    if (!choice || printout.PrintContents())
        printout.FinishPrinting();
    return printout.Close();
}

TopicPrintJob folderPrintJob(TFolderDocument& folder, QObject* parent) {
    const TFolderHeader& header = folder.header();
    return {parent, folderPrintFont(header), header.tabSize > 0 ? header.tabSize : 8};
}

bool printAllTopics(TFolderDocument& folder, const TopicPrintJob& job) {
    const std::vector<int> indices = printableTopics(folder);
    TopicPrintChoice choice;
    // The empty check comes first, so no dialog appears when there is nothing to print.
    if (indices.empty() || !askTopicPrintChoice(folder, false, choice))
        return false;
    return printTopicsWith(folder, indices, &choice, job);
}

bool printSelectedTopics(TFolderDocument& folder, const std::vector<int>& indices,
                         const TopicPrintJob& job) {
    // A single topic prints under its own name, so the dialog is not shown and the folder header
    // stays as it is.
    if (indices.size() == 1)
        return printTopicsWith(folder, indices, nullptr, job);
    TopicPrintChoice choice;
    if (indices.empty() || !askTopicPrintChoice(folder, true, choice))
        return false;
    return printTopicsWith(folder, indices, &choice, job);
}

bool printTopicList(TFolderDocument& folder, const TopicPrintJob& job) {
    TTopicDictionary& topics = folder.topics();
    if (topics.listCount() == 0)
        return false;
    TPrintout printout(job.parent, fromAnsi(proposedPrintTitle(folder)), false, job.font,
                       job.tabSize);
    printout.SetPageFooter(QStringLiteral(" "));
    if (!printout.StartPrinting())
        return printout.Close();
    // Names beginning with "~~" are listed here too, unlike in printableTopics; only null keys are
    // passed over.
    for (int i = 0; i < topics.listCount(); ++i)
        if (const VTopic* key = topics.keyAt(i); key && !printout.PrintLine(fromAnsi(key->name())))
            return printout.Close();
    printout.FinishPrinting();
    return printout.Close();
}

} // namespace tarn
