x "abc
