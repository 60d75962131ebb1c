// The tags printed for an order's pieces.

#include <gtest/gtest.h>

#include "intake/order_documents.h"

namespace tavoline {
namespace {

using documents::TagPiece;
using orders::OrderPiece;

// Pieces 1 to 3 of one order, with only the first two tagged.
std::vector<OrderPiece> three_pieces() {
    std::vector<OrderPiece> pieces(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        pieces[i].short_id = "0203-" + std::to_string(i + 1);
        pieces[i].garment = "Shirt";
        pieces[i].service = "Iron";
        pieces[i].position = i + 1;
        pieces[i].tagged = i < 2;
    }
    return pieces;
}

TEST(TagPieces, NewAndEditedOrders) {
    // Passing 2 gives two tags, and each tag's total is 2, not the three pieces in the list.
    auto tags = tag_pieces_of_new_order(three_pieces(), 2);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0], (TagPiece{"0203-1", "Shirt", "Iron", 1, 2}));
    EXPECT_EQ(tags[1].position, 2u);
    EXPECT_EQ(tags[1].total, 2u);
    // An edited order builds the same tags from each piece's tagged flag, and none when no piece
    // is tagged.
    EXPECT_EQ(tag_pieces_of_edited_order(three_pieces()), tags);
    auto untagged = three_pieces();
    for (auto& piece : untagged) piece.tagged = false;
    EXPECT_TRUE(tag_pieces_of_edited_order(untagged).empty());
}

}  // namespace
}  // namespace tavoline
