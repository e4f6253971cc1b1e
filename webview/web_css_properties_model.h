// The CSS properties the web view reads, as one table: each property's name, whether an element's
// children inherit it, and how its value is read into which field of the style. A new property is
// one row of that table (web_css_properties_model.cpp).
#pragma once

#include <span>

#include "util/text.h"
#include "webview/web_page_model.h"

namespace lc {

struct CssProperty {
    TextView name;
    bool inherited;  // its field is part of WebInheritedStyle, so children take it over
    // Reads the value into the style; `parent` is the parent element's style (font sizes in %).
    void (*apply)(WebStyle& s, const WebStyle& parent, TextView value);
};

std::span<const CssProperty> CssProperties();
// Null for a property the view does not read.
const CssProperty* FindCssProperty(TextView name);

// One declaration of a rule or a style attribute; a property the view does not read is ignored.
void ApplyDeclaration(WebStyle& s, const WebStyle& parent, TextView name, TextView value);

// A length: px (or no unit), pt, em (of `em`), %; "auto". False leaves `out` as it was.
bool ParseLength(TextView s, int em, WebLength& out);
// A font-family list: the first family is the face, the whole list the fallbacks; generic names
// mapped to installed families.
void ApplyFontFamily(WebStyle& s, TextView value);

}  // namespace lc
