/*
 * Checks that create_data_structure sizes every class and gear array from the header counts and
 * fills the class limits, and that resize_data_structure keeps the values of the classes and gears
 * that remain while dropping results. It also checks that classes_in_arrays and gears_in_arrays
 * clamp the header counts to what the arrays hold. Vector and Matrix must throw ArrayError outside
 * their range or before they are created.
 */
#include "dataset/assessment_data.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(CreateDataStructure, SizesZerosAndLimitsOfTheClassKind) {
    AssessmentData d;
    d.num_classes = 3, d.num_gears = 2, d.class_code = kSizeClasses;
    d.lo_limit = 10, d.class_int = 2;
    create_data_structure(d);
    EXPECT_TRUE(d.structure_exists);
    // There are num_classes + 1 limits; for size classes limit i is lo_limit + i * class_int, so
    // 10, 12, 14, 16, and the age limits stay zero.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(d.length_limit.at(i), 10 + 2 * i);
        EXPECT_EQ(d.age_limit.at(i), 0);
    }
    EXPECT_EQ(d.frequency.rows(), 3);
    EXPECT_EQ(d.frequency.row(2).size(), 2);
    EXPECT_EQ(d.M.size(), 3);
    EXPECT_EQ(d.gear_factor.size(), 2);
    EXPECT_EQ(d.weight_limit.size(), 4);
}

TEST(CreateDataStructure, OtherClassCodeFillsNoLimit) {
    AssessmentData d;
    // class_code is not set here, and the test expects neither limit vector to receive values.
    d.num_classes = 2, d.num_gears = 1, d.lo_limit = 5, d.class_int = 1;
    create_data_structure(d);
    EXPECT_EQ(d.age_limit.at(2), 0);
    EXPECT_EQ(d.length_limit.at(2), 0);
}

TEST(CreateDataStructure, RecreationDiscardsClassAndGearValues) {
    AssessmentData d;
    d.num_classes = 2, d.num_gears = 1, d.class_code = kAgeClasses;
    create_data_structure(d);
    // Scalars such as Linf survive a second create, while every class and gear vector comes back
    // as zeros.
    d.M[0] = 0.2, d.maturity[1] = 1, d.gear_factor[0] = 3, d.Linf = 50;
    create_data_structure(d);
    EXPECT_EQ(d.M[0], 0);
    EXPECT_EQ(d.maturity[1], 0);
    EXPECT_EQ(d.gear_factor[0], 0);
    EXPECT_EQ(d.Linf, 50);
}

TEST(ResizeDataStructure, KeepsTheValuesOfTheClassesAndGearsThatRemain) {
    AssessmentData d;
    d.num_classes = 3, d.num_gears = 2, d.class_code = kSizeClasses;
    d.lo_limit = 10, d.class_int = 2;
    create_data_structure(d);
    for (int i = 0; i < 3; ++i) {
        d.M[i] = 0.1 * (i + 1), d.maturity[i] = i;
        for (int j = 0; j < 2; ++j) d.frequency.at(i, j) = 10 * i + j;
    }
    d.gear_factor[1] = 7, d.gear_percent[0] = 60, d.N[0] = 99;
    // The limits are recomputed with the new class interval, so length_limit[4] = 10 + 5 * 4 = 30,
    // while lo_limit stays 10.
    d.num_classes = 4, d.num_gears = 1, d.class_int = 5;
    resize_data_structure(d);
    EXPECT_EQ(d.frequency.rows(), 4);
    EXPECT_EQ(d.frequency.row(0).size(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.frequency.at(i, 0), 10 * i);
        EXPECT_EQ(d.M[i], 0.1 * (i + 1));
        EXPECT_EQ(d.maturity[i], i);
    }
    EXPECT_EQ(d.frequency.at(3, 0), 0);
    EXPECT_EQ(d.M[3], 0);
    EXPECT_EQ(d.gear_factor.size(), 1);
    EXPECT_EQ(d.gear_percent[0], 60);
    EXPECT_EQ(d.N.size(), 4);
    EXPECT_EQ(d.N[0], 0);  // results are not kept
    EXPECT_EQ(d.length_limit[4], 30);

    AssessmentData none;  // no arrays yet: made as by create_data_structure
    none.num_classes = 2, none.num_gears = 2;
    resize_data_structure(none);
    EXPECT_TRUE(none.structure_exists);
    EXPECT_EQ(none.frequency.at(1, 1), 0);
}

// The header's numbers as far as the arrays, made for 12 classes and 3 gears, reach.
TEST(ArraysOfTheHeader, ClassesAndGearsThatTheArraysHold) {
    struct Case {
        int classes, gears;            // of the header
        int held_classes, held_gears;  // that the arrays hold
    };
    // Header counts above the array sizes clamp to 12 and 3, and negative counts clamp to 0; a
    // count near the int limit still yields the array size.
    for (const Case c : {Case{12, 3, 12, 3},
                         {20, 5, 12, 3},
                         {4, 1, 4, 1},
                         {0, 0, 0, 0},
                         {-5, -1, 0, 0},
                         {2000000000, 2000000000, 12, 3}}) {
        AssessmentData d;
        d.num_classes = 12, d.num_gears = 3;
        create_data_structure(d);
        d.num_classes = c.classes, d.num_gears = c.gears;
        EXPECT_EQ(classes_in_arrays(d), c.held_classes) << c.classes;
        EXPECT_EQ(gears_in_arrays(d), c.held_gears) << c.gears;
    }
    AssessmentData none;  // no arrays
    none.num_classes = 2, none.num_gears = 2;
    EXPECT_EQ(classes_in_arrays(none), 0);
    EXPECT_EQ(gears_in_arrays(none), 0);
}

TEST(CreateDataStructure, RefusesCountsOutOfRange) {
    // Counts below zero or above kMaxClasses or kMaxGears throw, and structure_exists stays false.
    for (auto [n, g] : {std::pair{-1, 1}, {1, -1}, {kMaxClasses + 1, 1}, {1, kMaxGears + 1}}) {
        AssessmentData d;
        d.num_classes = n, d.num_gears = g;
        EXPECT_THROW(create_data_structure(d), ArrayError) << n << " " << g;
        EXPECT_FALSE(d.structure_exists);
    }
}

TEST(CheckedArrays, AccessOutsideOrBeforeCreationThrows) {
    Vector never;
    EXPECT_THROW(never.at(0), ArrayError);
    // Vector(2) holds indexes 0 and 1 only; a default-constructed vector or matrix was never
    // created and throws on any index.
    Vector v(2);
    EXPECT_THROW(v.at(2), ArrayError);
    EXPECT_THROW(v.at(-1), ArrayError);
    Matrix m(2, 3);
    // Column 3 fails in the row's own Vector check, and row 2 fails in the Matrix's row check.
    EXPECT_THROW(m.at(1, 3), ArrayError);
    EXPECT_THROW(m.at(2, 0), ArrayError);
    EXPECT_THROW(Matrix().at(0, 0), ArrayError);
}

}  // namespace
}  // namespace qel
