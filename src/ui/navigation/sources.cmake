# The navigation interfaces that screen families use; part of the ui library.
list(APPEND UI_SOURCES
  navigation/AnimationPipeline.cpp navigation/AnimationPipeline.h
  navigation/ChromeControl.h
  navigation/Destination.cpp navigation/Destination.h
  navigation/DestinationRequests.cpp navigation/DestinationRequests.h
  navigation/GlobalNavigation.cpp navigation/GlobalNavigation.h
  navigation/MenuItem.cpp navigation/MenuItem.h
  navigation/MessageBanner.cpp navigation/MessageBanner.h
  navigation/NavigationHeader.cpp navigation/NavigationHeader.h
  navigation/NavigationOptions.h
  navigation/NavigationScrollFader.cpp navigation/NavigationScrollFader.h
  navigation/NavigationScreenDelegate.h
  navigation/Router.cpp navigation/Router.h
  navigation/Screen.cpp navigation/Screen.h navigation/ScreenRequest.h
  navigation/ViewAnimation.cpp navigation/ViewAnimation.h
  navigation/ViewAnimator.cpp navigation/ViewAnimator.h
)
