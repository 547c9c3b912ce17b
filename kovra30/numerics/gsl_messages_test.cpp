#include "gsl_messages.h"

#include <gsl/gsl_vector.h>
#include <gtest/gtest.h>

namespace kovra::numerics {
namespace {

// The library's own handler would abort here; ours records the message and the call
// returns its failure.
TEST(LibraryMessages, ErrorsAreRecordedNotFatal) {
    install_error_handler();
    take_library_messages();
    gsl_vector* a = gsl_vector_calloc(2);
    gsl_vector* b = gsl_vector_calloc(3);
    EXPECT_NE(gsl_vector_memcpy(a, b), 0);
    gsl_vector_free(a);
    gsl_vector_free(b);
    const auto messages = take_library_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("vector lengths are not equal"), std::string::npos);
    EXPECT_TRUE(take_library_messages().empty());
}

}  // namespace
}  // namespace kovra::numerics
