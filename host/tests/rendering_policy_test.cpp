/*
 * Checks how software_rendering chooses between software and hardware drawing from two inputs, an
 * environment lookup and a folder of graphics devices. env_of stands in for the process
 * environment and TempFolder for the device folder, so the result does not depend on the machine.
 * The folder starts without a render node and gains one halfway, so the order of the steps
 * matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "rendering_policy.hpp"
#include "tests/services/temp_folder.hpp"

namespace talvo {
namespace {

EnvLookup env_of(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(RenderingPolicy, SoftwareWithoutARenderNodeOrWhenSoftwareGlIsForced) {
    testing::TempFolder temp;
    const auto dri = temp.path() / "dri";
    std::filesystem::create_directories(dri);
    std::ofstream(dri / "card0").put('\n');
    EXPECT_TRUE(software_rendering(env_of({}), dri)) << "a card without a render node";
    EXPECT_TRUE(software_rendering(env_of({}), temp.path() / "missing"));

    std::ofstream(dri / "renderD128").put('\n');
    struct Case {
        std::map<std::string, std::string> env;
        bool software;
    };
    // The render node exists for these rows, so a true result can only come from the variables. In
    // the last row TALVO_GPU_COMPOSITING=1 outranks the forced software GL.
    for (const auto& [env, software] : std::initializer_list<Case>{
             {{}, false},
             {{{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true},
             {{{"LIBGL_ALWAYS_SOFTWARE", "0"}}, false},
             {{{"GALLIUM_DRIVER", "llvmpipe"}}, true},
             {{{"GALLIUM_DRIVER", "iris"}}, false},
             {{{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"TALVO_GPU_COMPOSITING", "1"}}, false},
         })
        EXPECT_EQ(software_rendering(env_of(env), dri), software);
    EXPECT_FALSE(software_rendering(env_of({{"TALVO_GPU_COMPOSITING", "1"}}), temp.path() / "missing"));
    EXPECT_TRUE(software_rendering(env_of({{"TALVO_GPU_COMPOSITING", "0"}}), dri));
}

}  // namespace
}  // namespace talvo
