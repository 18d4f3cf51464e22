// Group drawing, read back through GL feedback: what reaches GL is exactly
// the group's triangles, corner by corner, with t negated.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "assets/ms3d_model.h"
#include "platform/platform.h"
#include "ms3d_fixture.h"

namespace {

class Ms3dDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformRegisterWindowClass("Ms3dDraw", PlatformDefaultWindowProc);
        window = PlatformCreateWindow("Ms3dDraw", "ms3d", WindowStyleGame, 64, 64, 0, nullptr);
        if (window == nullptr) GTEST_SKIP() << "no video window";
        if (!PlatformCreateGlContext(window, nullptr)) GTEST_SKIP() << "no GL context";
        Ms3dFile file = SmallModel();
        std::vector<uint8_t> bytes = Encode(file);
        ASSERT_TRUE(model.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), nullptr));
    }
    void TearDown() override {
        if (window != nullptr) PlatformDestroyWindow(window);
    }

    // Feedback values of one draw call: per polygon a token, a vertex count
    // and per vertex x, y, z, r, g, b, a, s, t, r, q.
    std::vector<float> Feedback(void (*draw)(const Ms3dModel&, int), int argument) {
        std::vector<float> buffer(4096);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw(model, argument);
        GLint used = glRenderMode(GL_RENDER);
        buffer.resize(used < 0 ? 0 : size_t(used));
        return buffer;
    }

    PlatformWindow* window = nullptr;
    Ms3dModel model;
};

constexpr int kValuesPerVertex = 11;
constexpr int kValuesPerTriangle = 2 + 3 * kValuesPerVertex;

void DrawOne(const Ms3dModel& m, int group) { m.DrawGroup(group); }
void DrawEverything(const Ms3dModel& m, int) { m.DrawAll(); }

}  // namespace

TEST_F(Ms3dDraw, GroupsOutsideTheModelDrawNothing) {
    EXPECT_TRUE(Feedback(DrawOne, -1).empty());
    EXPECT_TRUE(Feedback(DrawOne, model.groupCount).empty());
}

TEST_F(Ms3dDraw, AGroupSendsItsTrianglesWithTNegated) {
    std::vector<float> out = Feedback(DrawOne, 1);
    ASSERT_EQ(out.size(), size_t(kValuesPerTriangle));
    EXPECT_EQ(out[0], float(GL_POLYGON_TOKEN));
    EXPECT_EQ(out[1], 3.0f);
    const Ms3dTriangle& triangle = model.triangles[model.groups[1].triangleIndices[0]];
    for (int c = 0; c < 3; ++c) {
        const float* vertex = &out[2 + c * kValuesPerVertex];
        EXPECT_FLOAT_EQ(vertex[7], triangle.s[c]) << c;
        EXPECT_FLOAT_EQ(vertex[8], -triangle.t[c]) << c;
    }
    EXPECT_EQ(Feedback(DrawEverything, 0).size(), size_t(2 * kValuesPerTriangle));
}
