#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/racekit/AiDriver.h"
#include "platform/racekit/RaceController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "race/RaceRewards.h"

// The garage: one controller for the main-menu scene. It holds the garage content (vehicles,
// tracks, paint and rim finishes), the menu state and every panel and widget, and shows the
// panels of the current state through UpdateUI. The showroom and purchases live in
// MenuManagerShowroom.cpp, the settings operations in MenuManagerSettings.cpp, the finishes in
// MenuManagerCustomize.cpp.
class MenuManager : public gl::Component {
 public:
  enum class State {
    Main,
    VehicleSelect,
    TrackSelect,
    Customize,
    Settings,
    Loading,
    loadingRightSide
  };

  // One garage vehicle. Its name is also the key of its ownership flag, so every vehicle and
  // track name must differ from the others and from every other stored key.
  struct MenuVehicle {
    std::string name;
    std::string resourceName;  // the template the race spawns, stored as "PlayerVehicle"
    gl::Ref<gl::GameObject> vehicle;
    int price = 0;
    bool unlocked = false;  // set in the scene: free and owned from the first start
    gl::AssetRef vehicleBody;
    gl::AssetRef VehicleRims;
    // Stat bars' fill amounts, 0 to 1.
    float speed = 0;
    float acceleration = 0;
    float handling = 0;
    float braking = 0;

    void Reflect(gl::Reflector& r);
  };

  struct MenuTrack {
    std::string name;
    std::string trackLength;
    std::string sceneName;  // the race scene; also the suffix of its best-lap key
    gl::AssetRef image;
    gl::RaceType raceType = gl::RaceType::Circuit;
    gl::AiDriver::AiDifficulty aiDifficulty = gl::AiDriver::AiDifficulty::Meduim;
    int laps = 3;
    int aiCount = 4;
    int price = 0;
    bool unlocked = false;
    // What each finishing position pays in this track's race (entry k-1 for place k), the same
    // records its race scene pays by; the track panel shows them before the race.
    std::vector<RaceRewards> raceRewards;

    void Reflect(gl::Reflector& r);
  };

  struct CustomizeItem {
    std::string name;
    int ID = 0;  // passed by the finish buttons; part of the finish's ownership keys
    int price = 0;
    gl::Ref<gl::Text> priceText;
    bool unlocked = false;  // owned for the current vehicle
    // Shown on the finish's swatch while the current vehicle wears it (previewed or applied).
    gl::Ref<gl::GameObject> chosenMark;

    void Reflect(gl::Reflector& r);
  };

  struct BodyColorAndRims {
    std::string vehicle_name;  // a label for the scene's author; never matched
    gl::AssetRef texture;

    void Reflect(gl::Reflector& r);
  };

  // Entry i is the finish's texture for the vehicle at index i of menuVehicles.
  struct VisualUpgrade : CustomizeItem {
    std::vector<BodyColorAndRims> visualUpgrade;

    void Reflect(gl::Reflector& r);
  };

  static inline const gl::Instance<MenuManager> instance;

  State state = State::Main;
  std::vector<MenuVehicle> menuVehicles;
  std::vector<MenuTrack> menuTracks;
  std::vector<VisualUpgrade> bodyColors;
  std::vector<VisualUpgrade> rims;
  gl::Ref<gl::GameObject> MainMenu;
  gl::Ref<gl::GameObject> mainPanel;
  gl::Ref<gl::GameObject> vehicleSelectPanel;
  gl::Ref<gl::GameObject> trackSelectPanel;
  gl::Ref<gl::GameObject> customizePanel;
  gl::Ref<gl::GameObject> vehicleStats;
  gl::Ref<gl::GameObject> settingsPanel;
  gl::Ref<gl::GameObject> promptPanel;
  gl::Ref<gl::GameObject> loadingPanel;
  gl::Ref<gl::GameObject> loading;
  gl::Ref<gl::GameObject> loadingRightSide;
  std::shared_ptr<gl::AsyncOperation> operation;
  gl::Ref<gl::Text> playerCurrency;
  gl::Ref<gl::Text> menuState;
  gl::Ref<gl::Text> vehicleName;
  gl::Ref<gl::Button> selectVehicleButton;
  gl::Ref<gl::Button> buyVehicleButton;
  gl::Ref<gl::Button> customizeButton;
  gl::Ref<gl::Image> speed;
  gl::Ref<gl::Image> accel;
  gl::Ref<gl::Image> handling;
  gl::Ref<gl::Image> braking;
  gl::Ref<gl::Image> trackImage;
  gl::Ref<gl::Text> trackName;
  gl::Ref<gl::Text> raceType;
  gl::Ref<gl::Text> lapCount;
  gl::Ref<gl::Text> aiCount;
  gl::Ref<gl::Text> aiDifficulty;
  gl::Ref<gl::Text> bestTime;
  gl::Ref<gl::Text> trackLength;
  gl::Ref<gl::Button> raceButton;
  // The track panel's prize list: a line per place of the race's field, its name beside what it
  // pays; lines past the field are blank.
  std::vector<gl::Ref<gl::Text>> trackPrizePlaces;
  std::vector<gl::Ref<gl::Text>> trackPrizes;
  // The list's words: the places in order ("1st"), the medals of a race that pays by medal
  // (gold first, then none), a currency amount with "{}" for it, and a place that pays nothing.
  std::vector<std::string> prizePlaceNames;
  std::vector<std::string> prizeMedalNames;
  std::string prizeFormat;
  std::string noPrizeText;
  gl::Ref<gl::Button> buyTrackButton;
  gl::Ref<gl::Button> apply;
  gl::Ref<gl::Button> buy;
  gl::Ref<gl::GameObject> colorsPanel;
  int incartCr = 0;      // cart total of the customization screen
  int bodyColPrice = 0;  // the previewed paint's price, 0 when owned
  int rimPrice = 0;      // the previewed rim's price, 0 when owned
  int upgradePrice = 0;
  int selectedColorID = -1;  // list index of the previewed paint, -1 for none
  int selectedRimID = -1;
  int selectedUpgradeID = -1;
  gl::Ref<gl::InputField> playerName;
  gl::Ref<gl::Slider> masterVolume;
  gl::Ref<gl::Dropdown> graphicLevel;
  gl::Ref<gl::Toggle> mobileTouchSteer;
  gl::Ref<gl::Toggle> mobileTiltSteer;
  gl::Ref<gl::Toggle> mobileAutoAcceleration;
  // The sound and screen page of the settings (MenuManagerSoundScreen.cpp).
  gl::Ref<gl::Slider> musicVolume;
  gl::Ref<gl::Slider> effectsVolume;
  gl::Ref<gl::Dropdown> speedUnit;  // km/h, mph
  gl::Ref<gl::Dropdown> frameCap;   // 30, 60, the display's own
  gl::Ref<gl::Toggle> vsync;
  gl::Ref<gl::Toggle> fullScreen;
  gl::Ref<gl::Dropdown> cameraView;  // chase near, chase far, bumper
  bool applyExpensiveGraphicChanges = false;
  gl::Ref<gl::Image> loadingBar;
  gl::Ref<gl::Text> promptTitle;
  gl::Ref<gl::Text> promptText;
  gl::Ref<gl::Button> accept;
  gl::Ref<gl::Button> cancel;
  gl::Ref<gl::Text> itemPrice;
  gl::Ref<gl::Image> locked;
  gl::Ref<gl::Image> cart;
  gl::Ref<gl::Button> nextArrow;
  gl::Ref<gl::Button> prevArrow;
  bool autoRotateVehicles = true;
  bool rotateVehicleByDrag = true;
  float rotateSpeed = 5;  // degrees per second
  int maxOpponents = 5;
  int raceTypes = 7;
  int vehicleIndex = 0;
  int prevVehicleIndex = 0;
  int trackIndex = 0;
  int raceTypeIndex = 1;  // 1 to raceTypes
  int aiDiffIndex = 1;    // 1 to 4
  std::shared_ptr<gl::AsyncOperation> async;
  State previousState = State::Main;  // where the settings panel returns to
  bool raycastTarget = false;         // a press has grabbed the showroom vehicle
  bool _autoRotate = false;           // autoRotateVehicles as the scene started
  float rotateDir = 1;                // +1 or -1
  gl::AssetRef lastColTex;
  gl::AssetRef lastRimTex;
  gl::Ref<gl::GameObject> ExitPanel;
  gl::Ref<gl::GameObject> Carspanel;
  gl::Ref<gl::GameObject> video;
  std::vector<gl::Ref<gl::GameObject>> Cars;
  gl::Ref<gl::GameObject> PriceBar;

  ~MenuManager() override;

  // Menu states and panels (MenuManager.cpp).
  void Awake() override;
  void Start() override;
  void Update() override;
  void LoadValues();
  void UpdateUI();
  void VehicleSelect();
  void TrackSelect();
  void Customize();
  void Settings();
  void Back();
  void back_From_Vehicle();
  void ExitGame();
  void ButtonSFX();

  // The showroom and purchases (MenuManagerShowroom.cpp).
  void CheckForUnlockedVehiclesAndTracks();
  void CycleVehicles();
  void NextArrow();
  void PreviousArrow();
  void RotateVehicle();
  void LerpStats();
  void Buy();
  void CreatePromptPanel(const std::string& title, const std::string& text);
  void AcceptPrompt();
  void ClosePromptPanel();
  void AcceptPromptReward();
  void CarReward();
  void ChooseVehicle();
  void SelectCar();
  void VehicleSelect_to_LevelSelect();
  gl::Routine LoadCarSelection(int vehicleNumber);

  // Track choice and race settings (MenuManagerTracks.cpp).
  void CycleTracks();
  void AdjustRaceType(int step);
  void AdjustLaps(int step);
  void AdjustAiCount(int step);
  void AdjustAiDifficulty(int step);
  void Play();
  // Loads the current track's scene, filling loadingBar with the load's progress. The garage
  // itself never starts it: the right-side loading panel's bar loads the race.
  gl::Routine LoadScene();

  // Paint and rim finishes (MenuManagerCustomize.cpp).
  void LoadCustomizations();
  void CheckForUnlockedCustomizations();
  void SelectColor(int id);
  void SelectRim(int id);
  void ApplyColorCustomization(int paint, int vehicle);
  void ApplyRimCustomization(int rim, int vehicle);
  void ApplyCustomizationChanges();
  void RevertCustomizationChanges();

  // Settings (MenuManagerSettings.cpp).
  void SetGraphicsQuality(int level);
  void GetGrahicLevelFromDropdown();
  void SetMasterVolFromSlider();
  void SetPlayerNameFromInputField();
  void ToggleTouchControl(bool ignored);
  void ToggleTiltControl(bool ignored);
  void ToggleAutoAccel();

  // Sound, screen and camera settings (MenuManagerSoundScreen.cpp).
  void SetMusicVolFromSlider();
  void SetEffectsVolFromSlider();
  void SetSpeedUnitFromDropdown();
  void SetFrameCapFromDropdown();
  void ToggleVSync();
  void ToggleFullScreen();
  void SetCameraViewFromDropdown();
  // Shows the stored choices on those controls and connects them.
  void LoadSoundScreenSettings();

  // Outbound links and interstitials (MenuManagerSettings.cpp).
  void MoreGame();
  void PrivacyPolicy();
  void RateUS();
  void Store();
  void Share();
  void Inter_Ad();
  void showInterstitialAdWithRCExit(const std::string& key);

  void Reflect(gl::Reflector& r) override;

  // A price or balance with the digit grouping of the player's locale; "1,500" where the
  // locale has none.
  static std::string Grouped(int amount);

 private:
  MenuVehicle* currentVehicle();
  MenuTrack* currentTrack();
  // The stored "SelectedVehicle" when it names a vehicle of the list, else 0 (with a log line).
  int StoredVehicleIndex() const;
  // Shows or hides an optional object or a widget's object.
  static void Show(gl::GameObject* go, bool on);
  static void Show(gl::Component* c, bool on);
  void UpdateStateWidgets();
  // Marks the swatches of the paint and rim the current vehicle wears.
  void MarkWornFinishes();
  // The prize list of the track on show (MenuManagerTracks.cpp).
  void ShowTrackPrizes(const MenuTrack& track);

  // What a purchase is for: the state's kind of item and its index (the vehicle whose cart it
  // is, in Customize).
  struct Item {
    State state = State::Main;
    int index = -1;
  };
  Item CurrentItem() const;
  // Pays for (or, as a reward, grants) the item.
  void Grant(Item item, bool reward);
  // The purchase prompt is on screen. It takes the back key as its cancel.
  bool PromptOpen() const;
  bool promptOpen_ = false;
  // The item the open prompt was opened for: its accept buys this, whatever the garage shows
  // by then.
  Item promptItem_;
};

GL_ENUM_NAMES(MenuManager::State, "Main", "VehicleSelect", "TrackSelect", "Customize", "Settings",
              "Loading", "loadingRightSide")
