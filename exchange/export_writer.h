// The HTML export: pages with their panels, groups and internet shortcuts as nested link lists.
#pragma once

#include <string>
#include <vector>

#include "util/text.h"

namespace lc {

class CXPageSource;
class CXTreeNode;

struct ExportPanel {
    Text name;
    const CXTreeNode* firstNode = nullptr;  // the first top-level node of the panel's tree
};

struct ExportPage {
    Text name;  // the text of the page's tab
    std::vector<ExportPanel> panels;
};

// What the export reads of the page collection: every page in tab order for -1, else the one page.
std::vector<ExportPage> ExportPagesOf(const CXPageSource& pages, int page);
// The document's title: the page's name, or "Linkcellar" for all pages.
constexpr char16_t kExportAllPagesTitle[] = u"Linkcellar";
Text ExportTitleOf(const CXPageSource& pages, int page);

// Texts are escaped so that any name or address shows as stored: "&", "<" and ">" everywhere, and
// in the attribute also both quotes.
Text EscapeHtmlText(TextView text);
Text EscapeHtmlAttribute(TextView text);
// Targets with the scheme javascript, vbscript or data, which the export shows as text, not links.
bool IsScriptTarget(TextView target);

// The document with "\n" line ends, as the templates give it. Its head names the title and the
// encoding ExportFileBytes writes it in.
Text ExportDocument(const std::vector<ExportPage>& pages, TextView title);
void WriteExportPage(Text& out, const ExportPage& page);
// The node, its following siblings, and below each of them its children.
void WriteExportNodes(Text& out, const CXTreeNode* first);

// The file's bytes: FF FE and the document in UTF-16LE with every "\n" written as CR LF.
std::string ExportFileBytes(TextView document);
// Writes the export of the pages to the file (through a temporary file); false when it cannot be
// written.
bool WriteExport(const Text& path, const std::vector<ExportPage>& pages, TextView title);

}  // namespace lc
