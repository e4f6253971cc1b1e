#include "dialogs/about_model.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(AboutModel, FillsTheLogosAndTheVersion) {
    AboutTexts texts{"<img src=\"logo.png\"><p>Version $ver$ ($ver$)</p><a><img src=\"mark.gif\"></a>mark.gif",
                     "v1.0", "res://%s/img/%d", "mark.gif", "logo.png", "$ver$"};
    EXPECT_EQ(BuildAboutPage(texts, u"C:\\Program Files\\Linkcellar\\Linkcellar.exe"),
              "<img src=\"res://C:\\Program Files\\Linkcellar\\Linkcellar.exe/img/152\"><p>Version 1.0 (1.0)</p>"
              "<a><img src=\"res://C:\\Program Files\\Linkcellar\\Linkcellar.exe/img/144\"></a>"
              "res://C:\\Program Files\\Linkcellar\\Linkcellar.exe/img/144");
    // A path with characters 8-bit text cannot hold, or that mean something in HTML, still names
    // the file exactly once the page is read.
    texts.page = "<img src=\"logo.png\">";
    EXPECT_EQ(BuildAboutPage(texts, u"D:\\\u00dcber & \"\u4e2d\"\\L.exe"),
              "<img src=\"res://D:\\&#220;ber &#38; &#34;&#20013;&#34;\\L.exe/img/152\">");
    texts.version.clear();
    texts.page = "$ver$|";
    EXPECT_EQ(BuildAboutPage(texts, u"x"), "|");
}

}  // namespace
}  // namespace lc
