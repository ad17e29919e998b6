/*
 * Renders the pictures of an ImageList at 16 by 16 pixels and compares them pixel by pixel, so
 * that an empty, missing or repeated picture is found. Indexes and numbers just outside the range
 * must give a null icon. A last test checks the version line of the about box, which needs no
 * window.
 */
#include "app/u_aboutbox.h"
#include "widgets/ImageList.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ImageList, EveryIndexHasAPictureAndTheyDiffer) {
    const widgets::ImageList images;
    ASSERT_EQ(images.count(), widgets::ImageList::Count);
    QList<QImage> seen;
    for (int i = 0; i < images.count(); ++i) {
        const QImage picture = images.icon(i).pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << i;
        // Something is drawn.
        bool painted = false;
        // One pixel that is not fully transparent is enough, and both loops stop there.
        for (int y = 0; y < 16 && !painted; ++y)
            for (int x = 0; x < 16 && !painted; ++x)
                painted = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << i;
        // QImage compares by content, so this finds equal pictures under different indexes.
        EXPECT_FALSE(seen.contains(picture)) << "index " << i << " repeats an earlier picture";
        seen << picture;
    }
    EXPECT_TRUE(images.icon(-1).isNull());
    EXPECT_TRUE(images.icon(widgets::ImageList::Count).isNull());
}

TEST(ImageList, TheTwentyGridPicturesAreDrawnAndDiffer) {
    const widgets::ImageList images;
    QList<QImage> seen;
    // Grid pictures are numbered from 1, unlike the icons above, so 0 is already out of range.
    for (int n = 1; n <= widgets::ImageList::GridPictureCount; ++n) {
        const QImage picture = images.gridPicture(n).pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << n;
        EXPECT_FALSE(seen.contains(picture)) << "grid picture " << n << " repeats";
        seen << picture;
    }
    EXPECT_TRUE(images.gridPicture(0).isNull());
    EXPECT_TRUE(images.gridPicture(widgets::ImageList::GridPictureCount + 1).isNull());
}

// A sent and an unsent mail side by side in the grid must be told apart at a
// glance, also by someone who does not see the colours: their shapes differ.
TEST(ImageList, SentAndUnsentMailDifferInShapeNotOnlyInColour) {
    const widgets::ImageList images;
    // Keeps only whether a pixel is more than half opaque; colour drops out, and two pictures that
    // differ in colour alone give equal masks.
    const auto mask = [&images](int n) {
        const QImage picture = images.gridPicture(n).pixmap(16, 16).toImage();
        std::vector<bool> drawn;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                drawn.push_back(qAlpha(picture.pixel(x, y)) > 128);
        return drawn;
    };
    const std::vector<bool> sent = mask(1);
    const std::vector<bool> unsent = mask(2);
    int differing = 0;
    for (size_t i = 0; i < sent.size(); ++i)
        differing += sent[i] != unsent[i] ? 1 : 0;
    // At least 25 of the 256 pixels must differ, about a tenth.
    EXPECT_GE(differing, 25);
}

TEST(AboutBox, TheVersionLine) {
    EXPECT_EQ(app::Tf_aboutbox::versionText(QStringLiteral("1.2.3")),
              QStringLiteral("versie 1.2.3"));
    // A version of two parts is filled up to three, and an empty one gives no text at all, not a
    // bare "versie".
    EXPECT_EQ(app::Tf_aboutbox::versionText(QStringLiteral("0.1")), QStringLiteral("versie 0.1.0"));
    EXPECT_EQ(app::Tf_aboutbox::versionText(QString()), QString());
}

} // namespace
